// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"

namespace kiv {

// Finds the per-user folders, taking an environment variable only when it holds an absolute path
// and falling back step by step otherwise.
static std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  // The record belongs to the C library, so the path is copied into the returned string.
  passwd* pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "/tmp";
}

std::string xdgFolder(const char* variable, const char* homeFallback) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return value;
  return homeFolder() + homeFallback;
}

std::string controlFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string usual = runtime && *runtime == '/' ? std::string(runtime) + "/kiv"
                                                 : "/tmp/kiv-" + std::to_string(geteuid());
  // The first folder that can be made private wins.
  for (const std::string& folder : {usual, cacheFolder() + "/run"})
    if (makePrivateFolder(folder)) return folder;
  return {};
}

}  // namespace kiv
