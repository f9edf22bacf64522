/*
 * Follows voice calls through ModemManager and posts a CallEvent when a call takes on a new role.
 * calls_ maps each call's object path to a numbered record: listCalls() fills it when the service
 * appears, signal() keeps it up to date, and endCalls() removes records when a modem or the
 * service goes. Call events pass through report(), which translates the state and drops repeats.
 * The callbacks and calls_ belong to the D-Bus thread.
 */
#include "platform/linux/dbus_telephony.h"

#include "platform/linux/dbus_device_status.h"
#include "platform/linux/dbus_mirror.h"

namespace kiv {

namespace {

constexpr const char* ModemManager = "org.freedesktop.ModemManager1";
constexpr const char* ManagerPath = "/org/freedesktop/ModemManager1";
constexpr const char* VoiceInterface = "org.freedesktop.ModemManager1.Modem.Voice";
constexpr const char* CallInterface = "org.freedesktop.ModemManager1.Call";

// MMCallState -> the role it plays here; -1 for states that are ignored.
int roleOf(int mmState) {
  // An ignored state leaves the last role standing: a call that goes 4, 5, 4 (active, held,
  // active) is posted as Connected once.
  switch (mmState) {
    case 3: case 6: return static_cast<int>(CallState::Offering);    // RINGING_IN, WAITING
    case 1: case 2: return static_cast<int>(CallState::Dialing);     // DIALING, RINGING_OUT
    case 4: return static_cast<int>(CallState::Connected);           // ACTIVE
    case 7: return static_cast<int>(CallState::Disconnected);        // TERMINATED
    default: return -1;                                              // UNKNOWN, HELD
  }
}

// The call's State, or -1 when it cannot be read.
int readState(GDBusConnection* bus, const std::string& path) {
  VariantRef reply(callMethod(bus, ModemManager, path.c_str(), "org.freedesktop.DBus.Properties", "Get",
                              g_variant_new("(ss)", CallInterface, "State"), "(v)"));
  if (!reply) return -1;
  GVariant* value = nullptr;
  g_variant_get(reply.v, "(v)", &value);
  // State is signed, and variantUint() wraps it and the fallback alike: -1 goes out as 4294967295
  // and comes back as -1.
  int state = static_cast<int>(variantUint(value, static_cast<uint32_t>(-1)));
  g_variant_unref(value);
  return state;
}

}  // namespace

bool DbusTelephony::start(Post post) {
  thread_.invokeAndWait([this, post] {
    if (watch_) return;
    bus_ = thread_.systemBus();
    if (!bus_) return;
    post_ = post;
    reported_ = false;
    // Subscribed before the watch, so a call that begins while listCalls() runs is still
    // signalled. A call met both ways keeps one record, as track() looks it up by path.
    subscription_ = g_dbus_connection_signal_subscribe(bus_, ModemManager, nullptr, nullptr, nullptr, nullptr,
                                                       G_DBUS_SIGNAL_FLAGS_NONE, signal, this, nullptr);
    watch_ = g_bus_watch_name_on_connection(bus_, ModemManager, G_BUS_NAME_WATCHER_FLAGS_NONE, appeared, vanished,
                                            this, nullptr);
  });
  return true;
}

void DbusTelephony::stop() {
  thread_.invokeAndWait([this] {
    if (!watch_) return;
    g_bus_unwatch_name(watch_);
    g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    watch_ = subscription_ = 0;
    // The calls are forgotten without a Disconnected event.
    calls_.clear();
  });
}

void DbusTelephony::appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
  auto* t = static_cast<DbusTelephony*>(self);
  t->reported_ = true;
  t->listCalls();
}

void DbusTelephony::vanished(GDBusConnection*, const gchar*, gpointer self) {
  auto* t = static_cast<DbusTelephony*>(self);
  if (!t->reported_) t->post_(missingServiceNotice(ModemManager));
  t->reported_ = true;
  t->endCalls({});
}

// Calls already under way when ModemManager (or this program) started.
void DbusTelephony::listCalls() {
  VariantRef reply(callMethod(bus_, ModemManager, ManagerPath, "org.freedesktop.DBus.ObjectManager",
                              "GetManagedObjects", nullptr, "(a{oa{sa{sv}}})"));
  if (!reply) return;
  GVariantIter* modems = nullptr;
  g_variant_get(reply.v, "(a{oa{sa{sv}}})", &modems);
  const gchar* modem;
  GVariant* interfaces;
  while (g_variant_iter_next(modems, "{&o@a{sa{sv}}}", &modem, &interfaces)) {
    // The lookup gives nullptr when the key is missing or has another type, so a modem without the
    // voice interface is passed over.
    GVariant* voice = g_variant_lookup_value(interfaces, VoiceInterface, G_VARIANT_TYPE("a{sv}"));
    GVariant* list = voice ? g_variant_lookup_value(voice, "Calls", G_VARIANT_TYPE("ao")) : nullptr;
    if (list) {
      GVariantIter iter;
      g_variant_iter_init(&iter, list);
      const gchar* path;
      while (g_variant_iter_next(&iter, "&o", &path)) {
        Call& call = track(path, modem);
        report(call, readState(bus_, path));
      }
      g_variant_unref(list);
    }
    if (voice) g_variant_unref(voice);
    g_variant_unref(interfaces);
  }
  g_variant_iter_free(modems);
}

DbusTelephony::Call& DbusTelephony::track(const std::string& path, const std::string& modem) {
  auto [it, fresh] = calls_.try_emplace(path);
  if (fresh) {
    it->second.id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 is the empty slot
  }
  // StateChanged does not tell the modem, so a record may start without one; a later call with the
  // modem fills it in, and an empty name does not wipe it.
  if (!modem.empty()) it->second.modem = modem;
  return it->second;
}

void DbusTelephony::report(Call& call, int mmState, bool voice) {
  int role = roleOf(mmState);
  // A call whose state cannot be read is one the program cannot classify.
  if (mmState < 0 && !voice) role = static_cast<int>(CallState::Disconnected);
  // RINGING_IN (3) followed by WAITING (6) is one role, Offering, and gives one event.
  if (role < 0 || role == call.posted) return;
  call.posted = role;
  post_(CallEvent{call.id, static_cast<CallState>(role), voice});
}

void DbusTelephony::endCalls(const std::string& modem) {
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (!modem.empty() && it->second.modem != modem) {
      ++it;
      continue;
    }
    // 7 is TERMINATED. It is reported before the erase, since the event needs the record's id; a
    // call already posted as Disconnected gives no second event.
    report(it->second, 7);
    it = calls_.erase(it);
  }
}

void DbusTelephony::signal(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                           const gchar* member, GVariant* params, gpointer self) {
  auto* t = static_cast<DbusTelephony*>(self);
  std::string iface = interface, name = member;
  if (iface == VoiceInterface && g_variant_is_of_type(params, G_VARIANT_TYPE("(o)"))) {
    const gchar* callPath = nullptr;
    g_variant_get(params, "(&o)", &callPath);
    if (name == "CallAdded") {
      // Voice signals come from the modem's object, so path is the modem and the call is in
      // params. They carry no state, which is why it is read next.
      Call& call = t->track(callPath, path);
      int state = readState(t->bus_, callPath);
      // With an unread state the false turns the -1 into Disconnected, where report() would
      // otherwise ignore it.
      if (state >= 0) t->report(call, state);
      else t->report(call, -1, false);
    } else if (name == "CallDeleted") {
      auto it = t->calls_.find(callPath);
      if (it == t->calls_.end()) return;
      t->report(it->second, 7);
      t->calls_.erase(it);
    }
  } else if (iface == CallInterface && name == "StateChanged" &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(iiu)"))) {
    gint32 before = 0, after = 0;
    g_variant_get(params, "(iiu)", &before, &after, nullptr);
    t->report(t->track(path, {}), after);
  } else if (iface == "org.freedesktop.DBus.ObjectManager" && name == "InterfacesRemoved" &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(oas)"))) {
    const gchar* modem = nullptr;
    g_variant_get(params, "(&o@as)", &modem, nullptr);
    // The signal names no calls: those whose recorded modem is the removed object are ended.
    t->endCalls(modem);
  }
}

}  // namespace kiv
