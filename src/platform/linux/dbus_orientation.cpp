/*
 * Follows the accelerometer through a DbusMirror and posts a code when the device is turned.
 * start() must win the claim before the mirror is made; from then on reading() runs on each
 * change, renews the claim when the service returns and posts codes that differ from current_.
 * stop() gives the claim back before the mirror goes.
 */
#include "platform/linux/dbus_orientation.h"

namespace kiv {

namespace {

constexpr const char* SensorProxy = "net.hadess.SensorProxy";
constexpr const char* SensorProxyPath = "/net/hadess/SensorProxy";

bool claimCall(GDBusConnection* bus, const char* method) {
  // No reply type is asked for, so any answer counts as success, and an error or a timeout as
  // failure.
  VariantRef reply(callMethod(bus, SensorProxy, SensorProxyPath, SensorProxy, method, nullptr, nullptr));
  return static_cast<bool>(reply);
}

}  // namespace

int orientationCode(const std::string& name) {
  if (name.empty()) return NoOrientation;
  if (name == "left-up") return 0;
  if (name == "right-up") return 1;
  if (name == "normal") return 2;
  if (name == "bottom-up") return 3;
  return -1;
}

bool DbusOrientation::present() {
  bool has = false;
  thread_.invokeAndWait([&] {
    GDBusConnection* bus = thread_.systemBus();
    if (!bus) return;
    VariantRef reply(callMethod(bus, SensorProxy, SensorProxyPath, "org.freedesktop.DBus.Properties", "Get",
                                g_variant_new("(ss)", SensorProxy, "HasAccelerometer"), "(v)"));
    if (!reply) return;
    GVariant* value = nullptr;
    // Get wraps its result in a variant; the inner value is a new reference, which held drops.
    g_variant_get(reply.v, "(v)", &value);
    VariantRef held(value);
    has = variantBool(value, false);
  });
  return has;
}

bool DbusOrientation::start(Post post) {
  bool ok = false;
  thread_.invokeAndWait([&] {
    GDBusConnection* bus = thread_.systemBus();
    if (!bus || proxy_) return;
    post_ = std::move(post);
    // Updates flow only to a claimer.
    claimed_ = ok = claimCall(bus, "ClaimAccelerometer");
    // Without the claim no mirror is made, so a later start() can try again.
    if (!ok) return;
    proxy_ = std::make_unique<DbusMirror>(
        bus, SensorProxy, "", std::vector<DbusMirror::Object>{{SensorProxyPath, SensorProxy}}, [this] { reading(); },
        [this](const std::string& name) { post_(ServiceNoticeEvent{name + " is not available"}); });
    reading();
  });
  return ok;
}

bool DbusOrientation::stop() {
  bool was = false;
  thread_.invokeAndWait([&] {
    was = claimed_;
    if (claimed_ && thread_.systemBus()) claimCall(thread_.systemBus(), "ReleaseAccelerometer");
    claimed_ = false;
    proxy_.reset();
  });
  return was;
}

void DbusOrientation::reading() {
  if (!proxy_) return;  // the mirror calls back while it is being made
  // A restarted service knows no claimers: without a new claim it stays silent.
  if (!proxy_->present()) claimed_ = false;
  else if (!claimed_) claimed_ = claimCall(thread_.systemBus(), "ClaimAccelerometer");
  int code = orientationCode(variantString(proxy_->property(SensorProxyPath, SensorProxy, "AccelerometerOrientation")));
  // A turn from "normal" (2) through "undefined" (-1) back to "normal" posts nothing.
  if (code < 0 || code == current_) return;
  // Set before the post, so a receiver that calls orientation() sees the new code.
  current_ = code;
  post_(OrientationEvent{code});
}

}  // namespace kiv
