// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus_orientation.h"

namespace kiv {

namespace {

constexpr const char* SensorProxy = "net.hadess.SensorProxy";
constexpr const char* SensorProxyPath = "/net/hadess/SensorProxy";

}  // namespace

int orientationCode(const std::string& name) {
  if (name.empty()) return NoOrientation;
  if (name == "left-up") return 0;
  if (name == "right-up") return 1;
  if (name == "normal") return 2;
  if (name == "bottom-up") return 3;
  return -1;
}

// The Get starts the service where the bus can; the answer comes when it
// comes, and no answer is no sensor.
void DbusOrientation::detect(Post post) {
  thread_.invoke([this, post] {
    GDBusConnection* bus = thread_.systemBus();
    if (!bus) {
      post(SensorPresenceEvent{false});
      return;
    }
    callLater(bus, SensorProxy, SensorProxyPath, "org.freedesktop.DBus.Properties", "Get",
              g_variant_new("(ss)", SensorProxy, "HasAccelerometer"), "(v)", calls_.get(),
              [this, post](GVariant* reply) {
                bool has = false;
                if (reply) {
                  GVariant* value = nullptr;
                  g_variant_get(reply, "(v)", &value);
                  VariantRef held(value);
                  has = variantBool(value, false);
                }
                present_ = has;
                post(SensorPresenceEvent{has});
              });
  });
}

bool DbusOrientation::start(Post post) {
  if (!present_) return false;
  thread_.invoke([this, post] {
    GDBusConnection* bus = thread_.systemBus();
    if (!bus || proxy_) return;
    post_ = post;
    proxy_ = std::make_unique<DbusMirror>(
        bus, SensorProxy, "", std::vector<DbusMirror::Object>{{SensorProxyPath, SensorProxy}},
        [this] { reading(); },
        [this](const std::string& name) { post_(ServiceNoticeEvent{name + " is not available"}); });
  });
  return true;
}

// Updates flow only to a claimer.
void DbusOrientation::claim() {
  if (claimed_ || claiming_) return;
  claiming_ = true;
  callLater(thread_.systemBus(), SensorProxy, SensorProxyPath, SensorProxy, "ClaimAccelerometer",
            nullptr, nullptr, calls_.get(), [this](GVariant* reply) {
              claiming_ = false;
              claimed_ = reply != nullptr;
            });
}

bool DbusOrientation::stop() {
  bool was = false;
  thread_.invokeAndWait([&] {
    was = claimed_;
    calls_.cancel();
    // Nothing waits for the release: a claim also ends with the connection.
    if (claimed_ && thread_.systemBus()) {
      GDBusMessage* release = g_dbus_message_new_method_call(SensorProxy, SensorProxyPath, SensorProxy,
                                                             "ReleaseAccelerometer");
      g_dbus_message_set_flags(release, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
      g_dbus_connection_send_message(thread_.systemBus(), release, G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                     nullptr, nullptr);
      g_object_unref(release);
    }
    claimed_ = claiming_ = false;
    proxy_.reset();
  });
  return was;
}

void DbusOrientation::reading() {
  if (!proxy_) return;  // the mirror calls back while it is being made
  // A restarted service knows no claimers: without a new claim it stays silent.
  if (!proxy_->present()) {
    calls_.cancel();  // a claim still on its way went to the one that left
    claimed_ = claiming_ = false;
  } else {
    claim();
  }
  int code = orientationCode(
      variantString(proxy_->property(SensorProxyPath, SensorProxy, "AccelerometerOrientation")));
  if (code < 0 || code == current_) return;
  current_ = code;
  post_(OrientationEvent{code});
}

}  // namespace kiv
