#include "app/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kiv {

static std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  passwd* pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "/tmp";
}

std::string xdgFolder(const char* variable, const char* homeFallback) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return value;
  return homeFolder() + homeFallback;
}

}  // namespace kiv
