// SPDX-License-Identifier: GPL-3.0-or-later
// Calls on Linux through ModemManager, or through oFono where ModemManager
// is absent: one backend at a time, so a call both report counts once.
// ModemManager: every Call object is a voice call, followed by CallAdded /
// CallDeleted and Call.StateChanged. oFono: VoiceCallManager CallAdded /
// CallRemoved and VoiceCall.PropertyChanged("State"). Signals from any modem
// are followed, so modems that come and go need no bookkeeping; a modem that
// is removed, or its service going away, ends its calls.
// Left out: held calls (they keep their last role).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/linux/dbus_mirror.h"
#include "platform/linux/glib_thread.h"
#include "platform/platform.h"

namespace kiv {

class DbusTelephony : public Telephony {
 public:
  explicit DbusTelephony(GlibThread& thread) : thread_(thread) {}
  ~DbusTelephony() override { stop(); }
  bool start(Post post) override;
  void stop() override;

 private:
  enum class Backend { ModemManager, Ofono };
  struct Call {
    uint32_t id = 0;
    Backend backend = Backend::ModemManager;
    std::string modem;
    int posted = -1;  // the CallState last posted, -1 none
  };
  struct Watch {
    guint name = 0, subscription = 0;
    bool present = false, reported = false;
    PendingCalls reads;  // the backend's listings and reads under way
  };
  static void mmAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static void mmVanished(GDBusConnection*, const gchar*, gpointer self);
  static void ofonoAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static void ofonoVanished(GDBusConnection*, const gchar*, gpointer self);
  static void mmSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                       const gchar* member, GVariant* params, gpointer self);
  static void ofonoSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                          const gchar* member, GVariant* params, gpointer self);
  void watch(Watch& w, const char* name, GBusNameAppearedCallback appeared,
             GBusNameVanishedCallback vanished, GDBusSignalCallback signal);
  void unwatch(Watch& w);
  void vanished(Watch& w, const char* name, Backend backend);
  void listMmCalls();
  // Reads the call's State and reports its role; -1 when it cannot be read.
  void readMmState(const std::string& path, bool added);
  void listOfonoCalls();
  Call& track(const std::string& path, Backend backend, const std::string& modem);
  // The role (a CallState, -1 ignored), posted unless the call already has it.
  void report(Call& call, int role, bool voice = true);
  void remove(const std::string& path);
  void endCalls(Backend backend, const std::string& modem);  // modem empty: every call of the backend

  GlibThread& thread_;
  GDBusConnection* bus_ = nullptr;
  Post post_;
  Watch mm_, ofono_;
  uint32_t nextId_ = 1;
  std::map<std::string, Call> calls_;  // by object path
};

}  // namespace kiv
