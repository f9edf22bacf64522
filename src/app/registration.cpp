#include "app/registration.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/files.h"

namespace kiv {

std::string serviceFilePath(const std::string& dataHome) {
  return dataHome + "/dbus-1/services/" + RemoteControlBusName + ".service";
}

// The bus splits Exec like a shell; quote what it would split or expand.
static std::string execQuoted(const std::string& program) {
  if (program.find_first_of(" \t\"'\\$`") == std::string::npos) return program;
  std::string out = "'";
  for (char c : program) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool registerRemoteControl(const std::string& dataHome, const std::string& program, std::string& error) {
  std::string path = serviceFilePath(dataHome);
  if (!makeDirectories(path.substr(0, path.rfind('/')), 0755)) {
    error = "cannot make the folder of " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << "[D-BUS Service]\nName=" << RemoteControlBusName << "\nExec=" << execQuoted(program) << "\n";
    out.flush();
    if (!out) {
      error = "cannot write " + tmp;
      ::unlink(tmp.c_str());
      return false;
    }
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool unregisterRemoteControl(const std::string& dataHome, std::string& error) {
  std::string path = serviceFilePath(dataHome);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    error = "cannot remove " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace kiv
