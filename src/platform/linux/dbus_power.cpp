// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus_power.h"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/linux/dbus_device_status.h"

namespace kiv {

namespace {

// Reports battery, idle and screen saver state, and switches the panel's light and a sleep lock
// through logind. UPower and logind are mirrored, and recompute turns their properties into
// events; the screen saver comes as a plain signal. Light switches go to logind once a session
// that offers SetBrightness is found, otherwise to the device's bl_power file. The working state
// belongs to the D-Bus thread, so the public calls hand their work to it, and stop waits there
// until everything is taken down.
constexpr const char* UPower = "org.freedesktop.UPower";
constexpr const char* UPowerPath = "/org/freedesktop/UPower";
constexpr const char* DisplayDevicePath = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* DeviceInterface = "org.freedesktop.UPower.Device";
constexpr const char* Logind = "org.freedesktop.login1";
constexpr const char* LogindPath = "/org/freedesktop/login1";
constexpr const char* LogindManager = "org.freedesktop.login1.Manager";
constexpr const char* SessionInterface = "org.freedesktop.login1.Session";
constexpr int UnknownPercent = 255;
// No battery known (no UPower, or no battery behind it): a machine on mains.
constexpr BatteryEvent NoBattery{UnknownPercent, 1};

// Text that does not parse gives no node and counts as not offered. The interface found belongs to
// the node, so the answer is worked out before the node is released.
bool offersSetBrightness(const gchar* introspection) {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
  if (!node) return false;
  GDBusInterfaceInfo* interface = g_dbus_node_info_lookup_interface(node, SessionInterface);
  bool offered = interface && g_dbus_interface_info_lookup_method(interface, "SetBrightness");
  g_dbus_node_info_unref(node);
  return offered;
}

}  // namespace

// Callbacks hold this object's address, so they have to be ended before its members go.
DbusPower::~DbusPower() { stop(); }

// Waits for nothing: the first figures arrive when the services answer.
bool DbusPower::start(Post post) {
  thread_.invoke([this, post] {
    if (upower_) return;
    post_ = post;
    // With no last figure the first battery reading is posted even if it equals that of an earlier
    // run. Idle starts as false, so a machine in use posts no power state at the start.
    lastBattery_.reset();
    idle_ = false;
    auto changed = [this] { recompute(); };
    auto missing = [this](const std::string& name) {
      post_(missingServiceNotice(name));
      // Only UPower's absence says something about the battery; without logind there is just the
      // notice.
      if (name == UPower) postBattery(NoBattery);
    };
    if (GDBusConnection* system = thread_.systemBus()) {
      upower_ = std::make_unique<DbusMirror>(
          system, UPower, "",
          std::vector<DbusMirror::Object>{{UPowerPath, UPower}, {DisplayDevicePath, DeviceInterface}},
          changed, missing);
      logind_ = std::make_unique<DbusMirror>(
          system, Logind, "", std::vector<DbusMirror::Object>{{LogindPath, LogindManager}}, changed,
          missing);
    } else {
      postBattery(NoBattery);
    }
    // Kept in a member because stop must unsubscribe on this same connection.
    session_ = thread_.sessionBus();
    // GNOME's and the freedesktop screen savers both say ActiveChanged(b).
    if (session_)
      screenSaver_ = g_dbus_connection_signal_subscribe(session_, nullptr, nullptr, "ActiveChanged",
                                                        nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                        screenSaverChanged, this, nullptr);
  });
  return true;
}

void DbusPower::stop() {
  thread_.invokeAndWait([this] {
    // Cancelled replies do not run, so the steps they would have done follow by hand: ending the
    // session search, replaying the waiting switches and clearing the inhibitor flags. While a
    // search runs the session is empty, which is what sends those switches to the file.
    calls_.cancel();
    sessionFound();  // switches still waiting for logind go to the file
    askingInhibitor_ = wantInhibitor_ = false;
    release();
    upower_.reset();
    logind_.reset();
    if (screenSaver_) g_dbus_connection_signal_unsubscribe(session_, screenSaver_);
    screenSaver_ = 0;
  });
}

// Answers at once: a named device is one logind may set for the session,
// which is found out meanwhile; its bl_power file is the way where not.
bool DbusPower::backlightSupported() {
  bool named = !backlight_.deviceName().empty();
  if (named) thread_.invoke([this] { findBrightnessSession(); });
  return named || backlight_.usable();
}

// This program's logind session (XDG_SESSION_ID's, else the one it runs in)
// and whether it offers SetBrightness.
void DbusPower::findBrightnessSession() {
  // Cleared before the early return, so an old session is not used when no new search can start. A
  // search already under way fills it in when it ends.
  brightnessSession_.clear();
  GDBusConnection* system = thread_.systemBus();
  if (!system || findingSession_) return;
  findingSession_ = true;
  Reply found = [this, system](GVariant* reply) {
    if (!reply) return sessionFound();
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    // Copied because path points into the reply, which is released when this callback returns,
    // long before the second answer comes.
    std::string session = path;
    callLater(system, Logind, path, "org.freedesktop.DBus.Introspectable", "Introspect", nullptr, "(s)",
              calls_.get(), [this, session](GVariant* reply) {
                const gchar* xml = nullptr;
                if (reply) g_variant_get(reply, "(&s)", &xml);
                // The session is kept only when it has the method; any failure leaves it empty,
                // and the light goes through the file.
                if (xml && offersSetBrightness(xml)) brightnessSession_ = session;
                sessionFound();
              });
  };
  const char* id = getenv("XDG_SESSION_ID");
  if (id && *id)
    callLater(system, Logind, LogindPath, LogindManager, "GetSession", g_variant_new("(s)", id), "(o)",
              calls_.get(), std::move(found));
  else
    callLater(system, Logind, LogindPath, LogindManager, "GetSessionByPID",
              g_variant_new("(u)", static_cast<guint32>(getpid())), "(o)", calls_.get(),
              std::move(found));
}

void DbusPower::sessionFound() {
  // Must be cleared on each way out of the search, or setBacklight would queue switches forever.
  // The queue is swapped out first and replayed in order, so the last request decides the light.
  findingSession_ = false;
  std::vector<bool> waiting;
  waiting.swap(waitingSwitches_);
  for (bool on : waiting) switchLight(on);
}

void DbusPower::setBacklight(bool on) {
  thread_.invoke([this, on] {
    // A switch made during the search waits, so it can still go through logind and does not
    // overtake an earlier one.
    if (findingSession_)
      waitingSwitches_.push_back(on);
    else
      switchLight(on);
  });
}

// Dark is brightness 0; light is the level it had, or full. Where logind
// cannot, the file.
void DbusPower::switchLight(bool on) {
  GDBusConnection* system = thread_.systemBus();
  int level = 0;
  if (on) {
    // Switching off at level 80 stores 80 and sends 0; switching on sends 80 again. If the level
    // was already 0 or unreadable, the stored one stays as it was, so a second switch to dark does
    // not lose it.
    level = restoreLevel_ > 0 ? restoreLevel_ : backlight_.maxBrightness();
  } else if (int now = backlight_.brightness(); now > 0) {
    restoreLevel_ = now;
  }
  // The level is negative only when switching on with nothing stored and max_brightness
  // unreadable.
  if (brightnessSession_.empty() || level < 0 || !system) {
    backlight_.set(on);
    return;
  }
  callLater(
      system, Logind, brightnessSession_.c_str(), SessionInterface, "SetBrightness",
      g_variant_new("(ssu)", "backlight", backlight_.deviceName().c_str(), static_cast<guint32>(level)),
      nullptr, calls_.get(), [this, on](GVariant* reply) {
        // When logind refuses the call, the file is tried with the same wish.
        if (!reply) backlight_.set(on);
      });
}

void DbusPower::holdSleepInhibitor(bool hold) {
  thread_.invoke([this, hold] {
    // Noted before anything else, because a reply still on its way is judged by this latest wish.
    wantInhibitor_ = hold;
    if (!hold) {
      release();
      return;
    }
    GDBusConnection* system = thread_.systemBus();
    // At most one lock is held or asked for. Hold, release and hold again during one request sends
    // no second call: its reply finds the lock wanted and keeps it.
    if (inhibitor_ >= 0 || askingInhibitor_ || !system) return;
    askingInhibitor_ = true;
    // The lock comes as a file descriptor beside the message, which callLater's Reply does not
    // pass on, hence the separate call.
    g_dbus_connection_call_with_unix_fd_list(
        system, Logind, LogindPath, LogindManager, "Inhibit",
        g_variant_new("(ssss)", "sleep", "KIV", "Playing music", "block"), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_NONE, G_MAXINT, nullptr, calls_.get(), inhibited, this);
  });
}

// The lock, kept only while it is still wanted: playing may have stopped
// while logind took its time.
void DbusPower::inhibited(GObject* bus, GAsyncResult* result, gpointer self) {
  GUnixFDList* fds = nullptr;
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(bus), &fds, result, &error);
  bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error) g_error_free(error);
  int fd = -1;
  if (reply) {
    gint32 index = 0;
    g_variant_get(reply, "(h)", &index);
    // The value in the reply is only an index into the list. The list returns a duplicate
    // descriptor, so it can be released here while fd stays ours to close.
    if (fds) fd = g_unix_fd_list_get(fds, index, nullptr);
    g_variant_unref(reply);
  }
  if (fds) g_object_unref(fds);
  auto* power = static_cast<DbusPower*>(self);
  // A cancelled call may outlive the object, so power is read or written only after this test; the
  // checks below begin with it for the same reason.
  if (!cancelled) power->askingInhibitor_ = false;
  if (!cancelled && fd >= 0 && power->wantInhibitor_ && power->inhibitor_ < 0) {
    power->inhibitor_ = fd;
  } else if (fd >= 0) {
    // A lock no longer wanted is given back at once, as an open descriptor would go on blocking
    // sleep.
    close(fd);
  }
}

void DbusPower::release() {
  // Closing the descriptor is what ends the lock at logind. The -1 marks none held, so a repeated
  // release does nothing.
  if (inhibitor_ >= 0) close(inhibitor_);
  inhibitor_ = -1;
}

void DbusPower::recompute() {
  // Both mirrors are read below, so a callback before the second one exists has to wait.
  if (!upower_ || !logind_) return;
  // During the first load present() is false and no figure has been posted, so neither branch runs
  // and no false "no battery" goes out.
  if (upower_->present()) {
    bool present =
        variantBool(upower_->property(DisplayDevicePath, DeviceInterface, "IsPresent"), false);
    // NAN stands for a missing percentage, so it is not mistaken for an empty battery. A reading
    // of 55.5 is posted as 56, one of 120 as 100.
    double percent =
        variantDouble(upower_->property(DisplayDevicePath, DeviceInterface, "Percentage"), NAN);
    bool onBattery = variantBool(upower_->property(UPowerPath, UPower, "OnBattery"), false);
    // UPower means 0..100; anything past either end is taken as that end.
    postBattery({present && !std::isnan(percent)
                     ? static_cast<int>(std::lround(std::clamp(percent, 0.0, 100.0)))
                     : UnknownPercent,
                 onBattery ? 0 : 1});
  } else if (lastBattery_) {
    postBattery(NoBattery);  // UPower went
  }
  // If logind goes, the fallback false ends an idle state that was posted before.
  bool idle = variantBool(logind_->property(LogindPath, LogindManager, "IdleHint"), false);
  if (idle != idle_) {
    idle_ = idle;
    post_(PowerStateEvent{idle ? PowerState::Idle : PowerState::FullOn});
  }
}

void DbusPower::postBattery(BatteryEvent now) {
  // Mirrors call back for changes in other properties too, so equal figures are dropped here.
  if (lastBattery_ == now) return;
  lastBattery_ = now;
  post_(now);
}

void DbusPower::screenSaverChanged(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                                   const gchar*, GVariant* params, gpointer self) {
  // The subscription names neither sender nor interface, so any ActiveChanged on the session bus
  // arrives here and is sorted out by interface and parameter type before it is unpacked.
  std::string iface = interface;
  if ((iface != "org.gnome.ScreenSaver" && iface != "org.freedesktop.ScreenSaver") ||
      !g_variant_is_of_type(params, G_VARIANT_TYPE("(b)")))
    return;
  gboolean active = FALSE;
  g_variant_get(params, "(b)", &active);
  static_cast<DbusPower*>(self)->post_(
      PowerStateEvent{active ? PowerState::Unattended : PowerState::FullOn});
}

}  // namespace kiv
