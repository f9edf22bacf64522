// Calls on Linux through ModemManager: every Call object is a voice call.
// CallAdded / CallDeleted and Call.StateChanged from any modem are
// followed, so modems that come and go need no bookkeeping; a modem that is
// removed, or ModemManager going away, ends its calls.
// Left out: oFono.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/linux/dbus_thread.h"
#include "platform/platform.h"

namespace kiv {

class DbusTelephony : public Telephony {
 public:
  explicit DbusTelephony(DbusThread& thread) : thread_(thread) {}
  ~DbusTelephony() override { stop(); }
  bool start(Post post) override;
  void stop() override;

 private:
  struct Call {
    uint32_t id = 0;
    std::string modem;
    int posted = -1;  // the CallState last posted, -1 none
  };
  static void appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static void vanished(GDBusConnection*, const gchar*, gpointer self);
  static void signal(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                     const gchar* member, GVariant* params, gpointer self);
  void listCalls();
  Call& track(const std::string& path, const std::string& modem);
  // The state's role, posted unless the call already has it.
  void report(Call& call, int mmState, bool voice = true);
  void endCalls(const std::string& modem);  // empty: every call

  DbusThread& thread_;
  GDBusConnection* bus_ = nullptr;
  Post post_;
  guint watch_ = 0, subscription_ = 0;
  bool reported_ = false;
  uint32_t nextId_ = 1;
  std::map<std::string, Call> calls_;  // by object path
};

}  // namespace kiv
