// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/app.h"

#include <cstdarg>
#include <cstdio>

namespace kiv {

// Sends the library's log lines and tick requests through this App. The hooks capture this, so
// they must not be called after the App is gone.
App::App(Platform& p, AppPaths appPaths)
    : platform(p), paths(std::move(appPaths)), log(p.clock()), libraryEnv(environmentFromProcess()) {
  library.hooks.log = [this](const std::string& line) { debug("%s", line.c_str()); };
  library.hooks.tickCount = [this] { return platform.clock().tickCount(); };
}

void App::debug(const char* format, ...) {
  if (!settings.DebugOn || !log.isOpen()) return;
  char buffer[1024];
  va_list args;
  // vsnprintf cuts a longer message to 1023 bytes and a terminator.
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  log.write(buffer);
}

}  // namespace kiv
