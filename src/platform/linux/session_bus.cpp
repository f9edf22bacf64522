// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the session bus address from the environment or the runtime
// folder's socket; an address no library can open where there is neither.
// Leaves out: finding a bus started for the X display by another program
// (that would need X11 autolaunch, which starts one where none runs).
#include "platform/linux/session_bus.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace kiv {

void settleSessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (runtime && *runtime) {
    std::string socket = std::string(runtime) + "/bus";
    if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      gchar* escaped = g_dbus_address_escape_value(socket.c_str());
      setenv("DBUS_SESSION_BUS_ADDRESS", (std::string("unix:path=") + escaped).c_str(), 1);
      g_free(escaped);
      return;
    }
  }
  // A transport neither library knows: each reports no bus and starts none.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace kiv
