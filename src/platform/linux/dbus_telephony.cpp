// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus_telephony.h"

#include "platform/linux/dbus_device_status.h"
#include "platform/linux/dbus_mirror.h"

namespace kiv {

namespace {

constexpr const char* ModemManager = "org.freedesktop.ModemManager1";
constexpr const char* ManagerPath = "/org/freedesktop/ModemManager1";
constexpr const char* VoiceInterface = "org.freedesktop.ModemManager1.Modem.Voice";
constexpr const char* CallInterface = "org.freedesktop.ModemManager1.Call";
constexpr const char* Ofono = "org.ofono";
constexpr const char* OfonoManager = "org.ofono.Manager";
constexpr const char* OfonoCallManager = "org.ofono.VoiceCallManager";
constexpr const char* OfonoCall = "org.ofono.VoiceCall";

constexpr int Ignored = -1;
constexpr int Offering = static_cast<int>(CallState::Offering);
constexpr int Dialing = static_cast<int>(CallState::Dialing);
constexpr int Connected = static_cast<int>(CallState::Connected);
constexpr int Disconnected = static_cast<int>(CallState::Disconnected);

// MMCallState -> the role it plays here.
int mmRole(int mmState) {
  switch (mmState) {
    case 3:
    case 6: return Offering;  // RINGING_IN, WAITING
    case 1:
    case 2: return Dialing;       // DIALING, RINGING_OUT
    case 4: return Connected;     // ACTIVE
    case 7: return Disconnected;  // TERMINATED
    default: return Ignored;      // UNKNOWN, HELD
  }
}

int ofonoRole(const std::string& state) {
  if (state == "incoming" || state == "waiting") return Offering;
  if (state == "dialing" || state == "alerting") return Dialing;
  if (state == "active") return Connected;
  if (state == "disconnected") return Disconnected;
  return Ignored;  // held
}

// The role an oFono property dictionary (a{sv}) gives.
int ofonoRoleOf(GVariant* properties) {
  VariantRef state(g_variant_lookup_value(properties, "State", G_VARIANT_TYPE_STRING));
  return ofonoRole(variantString(state.v));
}

// oFono's calls live under their modem: "<modem>/voicecallNN".
std::string modemOfCall(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

// Waits for nothing: calls already under way arrive when the services answer.
bool DbusTelephony::start(Post post) {
  thread_.invoke([this, post] {
    if (mm_.name) return;
    bus_ = thread_.systemBus();
    if (!bus_) return;
    post_ = post;
    watch(mm_, ModemManager, mmAppeared, mmVanished, mmSignal);
    watch(ofono_, Ofono, ofonoAppeared, ofonoVanished, ofonoSignal);
  });
  return true;
}

void DbusTelephony::stop() {
  thread_.invokeAndWait([this] {
    if (!mm_.name) return;
    unwatch(mm_);
    unwatch(ofono_);
    calls_.clear();
  });
}

void DbusTelephony::watch(Watch& w, const char* name, GBusNameAppearedCallback appeared,
                          GBusNameVanishedCallback vanished, GDBusSignalCallback signal) {
  w.reads.cancel();
  w.present = w.reported = false;
  w.subscription = g_dbus_connection_signal_subscribe(bus_, name, nullptr, nullptr, nullptr, nullptr,
                                                      G_DBUS_SIGNAL_FLAGS_NONE, signal, this, nullptr);
  w.name = g_bus_watch_name_on_connection(bus_, name, G_BUS_NAME_WATCHER_FLAGS_NONE, appeared, vanished,
                                          this, nullptr);
}

void DbusTelephony::unwatch(Watch& w) {
  g_bus_unwatch_name(w.name);
  g_dbus_connection_signal_unsubscribe(bus_, w.subscription);
  w.reads.cancel();
  w.name = w.subscription = 0;
  w.present = w.reported = false;
}

void DbusTelephony::vanished(Watch& w, const char* name, Backend backend) {
  if (!w.reported) post_(missingServiceNotice(name));
  w.reported = true;
  w.present = false;
  w.reads.cancel();
  endCalls(backend, {});
}

void DbusTelephony::mmAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
  auto* t = static_cast<DbusTelephony*>(self);
  t->mm_.present = t->mm_.reported = true;
  // ModemManager reports the same calls oFono did.
  t->endCalls(Backend::Ofono, {});
  t->listMmCalls();
}

void DbusTelephony::mmVanished(GDBusConnection*, const gchar*, gpointer self) {
  auto* t = static_cast<DbusTelephony*>(self);
  t->vanished(t->mm_, ModemManager, Backend::ModemManager);
  if (t->ofono_.present) t->listOfonoCalls();
}

void DbusTelephony::ofonoAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
  auto* t = static_cast<DbusTelephony*>(self);
  t->ofono_.present = t->ofono_.reported = true;
  if (!t->mm_.present) t->listOfonoCalls();
}

void DbusTelephony::ofonoVanished(GDBusConnection*, const gchar*, gpointer self) {
  auto* t = static_cast<DbusTelephony*>(self);
  t->vanished(t->ofono_, Ofono, Backend::Ofono);
}

// Calls already under way when ModemManager (or this program) started.
void DbusTelephony::listMmCalls() {
  callLater(
      bus_, ModemManager, ManagerPath, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
      nullptr, "(a{oa{sa{sv}}})", mm_.reads.renew(), [this](GVariant* reply) {
        if (!reply) return;
        GVariantIter* modems = nullptr;
        g_variant_get(reply, "(a{oa{sa{sv}}})", &modems);
        const gchar* modem;
        GVariant* interfaces;
        while (g_variant_iter_next(modems, "{&o@a{sa{sv}}}", &modem, &interfaces)) {
          VariantRef voice(g_variant_lookup_value(interfaces, VoiceInterface, G_VARIANT_TYPE("a{sv}")));
          VariantRef list(voice ? g_variant_lookup_value(voice.v, "Calls", G_VARIANT_TYPE("ao"))
                                : nullptr);
          if (list) {
            GVariantIter iter;
            g_variant_iter_init(&iter, list.v);
            const gchar* path;
            while (g_variant_iter_next(&iter, "&o", &path)) {
              track(path, Backend::ModemManager, modem);
              readMmState(path, false);
            }
          }
          g_variant_unref(interfaces);
        }
        g_variant_iter_free(modems);
      });
}

void DbusTelephony::readMmState(const std::string& path, bool added) {
  callLater(bus_, ModemManager, path.c_str(), "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", CallInterface, "State"), "(v)", mm_.reads.get(),
            [this, path, added](GVariant* reply) {
              auto call = calls_.find(path);
              if (call == calls_.end()) return;  // it ended meanwhile
              int state = -1;
              if (reply) {
                GVariant* value = nullptr;
                g_variant_get(reply, "(v)", &value);
                state = static_cast<int>(variantUint(value, static_cast<uint32_t>(-1)));
                g_variant_unref(value);
              }
              // A new call whose state cannot be read is one the program cannot classify.
              if (state >= 0)
                report(call->second, mmRole(state));
              else if (added)
                report(call->second, Disconnected, false);
            });
}

// The same for oFono: each modem's calls with their properties.
void DbusTelephony::listOfonoCalls() {
  GCancellable* cancel = ofono_.reads.renew();
  callLater(bus_, Ofono, "/", OfonoManager, "GetModems", nullptr, "(a(oa{sv}))", cancel,
            [this](GVariant* modems) {
              if (!modems) return;
              GVariantIter* iter = nullptr;
              g_variant_get(modems, "(a(oa{sv}))", &iter);
              const gchar* modem;
              while (g_variant_iter_next(iter, "(&oa{sv})", &modem, nullptr)) {
                std::string owner = modem;
                // A modem without voice answers with an error.
                callLater(bus_, Ofono, modem, OfonoCallManager, "GetCalls", nullptr, "(a(oa{sv}))",
                          ofono_.reads.get(), [this, owner](GVariant* calls) {
                            if (!calls || mm_.present) return;
                            GVariantIter* list = nullptr;
                            g_variant_get(calls, "(a(oa{sv}))", &list);
                            const gchar* path;
                            GVariant* properties;
                            while (g_variant_iter_next(list, "(&o@a{sv})", &path, &properties)) {
                              report(track(path, Backend::Ofono, owner), ofonoRoleOf(properties));
                              g_variant_unref(properties);
                            }
                            g_variant_iter_free(list);
                          });
              }
              g_variant_iter_free(iter);
            });
}

DbusTelephony::Call& DbusTelephony::track(const std::string& path, Backend backend,
                                          const std::string& modem) {
  auto [it, fresh] = calls_.try_emplace(path);
  if (fresh) {
    it->second.id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 is the empty slot
    it->second.backend = backend;
  }
  if (!modem.empty()) it->second.modem = modem;
  return it->second;
}

void DbusTelephony::report(Call& call, int role, bool voice) {
  if (role < 0 || role == call.posted) return;
  call.posted = role;
  post_(CallEvent{call.id, static_cast<CallState>(role), voice});
}

void DbusTelephony::remove(const std::string& path) {
  auto it = calls_.find(path);
  if (it == calls_.end()) return;
  report(it->second, Disconnected);
  calls_.erase(it);
}

void DbusTelephony::endCalls(Backend backend, const std::string& modem) {
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->second.backend != backend || (!modem.empty() && it->second.modem != modem)) {
      ++it;
      continue;
    }
    report(it->second, Disconnected);
    it = calls_.erase(it);
  }
}

void DbusTelephony::mmSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                             const gchar* member, GVariant* params, gpointer self) {
  auto* t = static_cast<DbusTelephony*>(self);
  std::string iface = interface, name = member;
  if (iface == VoiceInterface && g_variant_is_of_type(params, G_VARIANT_TYPE("(o)"))) {
    const gchar* callPath = nullptr;
    g_variant_get(params, "(&o)", &callPath);
    if (name == "CallAdded") {
      t->track(callPath, Backend::ModemManager, path);
      t->readMmState(callPath, true);
    } else if (name == "CallDeleted") {
      t->remove(callPath);
    }
  } else if (iface == CallInterface && name == "StateChanged" &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(iiu)"))) {
    gint32 before = 0, after = 0;
    g_variant_get(params, "(iiu)", &before, &after, nullptr);
    t->report(t->track(path, Backend::ModemManager, {}), mmRole(after));
  } else if (iface == "org.freedesktop.DBus.ObjectManager" && name == "InterfacesRemoved" &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(oas)"))) {
    const gchar* modem = nullptr;
    g_variant_get(params, "(&o@as)", &modem, nullptr);
    t->endCalls(Backend::ModemManager, modem);
  }
}

void DbusTelephony::ofonoSignal(GDBusConnection*, const gchar*, const gchar* path,
                                const gchar* interface, const gchar* member, GVariant* params,
                                gpointer self) {
  auto* t = static_cast<DbusTelephony*>(self);
  if (t->mm_.present) return;
  std::string iface = interface, name = member;
  if (iface == OfonoCallManager && name == "CallAdded" &&
      g_variant_is_of_type(params, G_VARIANT_TYPE("(oa{sv})"))) {
    const gchar* callPath = nullptr;
    GVariant* properties = nullptr;
    g_variant_get(params, "(&o@a{sv})", &callPath, &properties);
    t->report(t->track(callPath, Backend::Ofono, path), ofonoRoleOf(properties));
    g_variant_unref(properties);
  } else if (iface == OfonoCallManager && name == "CallRemoved" &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(o)"))) {
    const gchar* callPath = nullptr;
    g_variant_get(params, "(&o)", &callPath);
    t->remove(callPath);
  } else if (iface == OfonoCall && name == "PropertyChanged" &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(sv)"))) {
    const gchar* property = nullptr;
    GVariant* value = nullptr;
    g_variant_get(params, "(&sv)", &property, &value);
    if (std::string(property) == "State")
      t->report(t->track(path, Backend::Ofono, modemOfCall(path)), ofonoRole(variantString(value)));
    g_variant_unref(value);
  } else if (iface == OfonoManager && name == "ModemRemoved" &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(o)"))) {
    const gchar* modem = nullptr;
    g_variant_get(params, "(&o)", &modem);
    t->endCalls(Backend::Ofono, modem);
  }
}

}  // namespace kiv
