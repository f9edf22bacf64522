// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/registration.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/utf16.h"
#include "platform/files.h"

namespace kiv {

std::string serviceFilePath(const std::string& dataHome) {
  return dataHome + "/dbus-1/services/" + RemoteControlBusName + ".service";
}

// Exec is read twice: first as a key-file value (backslash escapes), then
// split like a shell line. Inside double quotes only " ` $ and \ need a
// backslash, and every backslash is doubled for the first reading. A line
// break or other control character cannot be written safely at all, nor
// can bytes that are not UTF-8 (the bus refuses the whole file).
static bool execQuoted(const std::string& program, std::string& out) {
  if (toUtf8(toUtf16(program)) != program) return false;
  out = "\"";
  for (char c : program) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += "\\\\";
    out += c == '\\' ? "\\\\" : std::string(1, c);
  }
  out += '"';
  return true;
}

bool registerRemoteControl(const std::string& dataHome, const std::string& program, std::string& error) {
  std::string exec;
  if (!execQuoted(program, exec)) {
    error = "cannot register a program path with control characters or bytes that are not UTF-8";
    return false;
  }
  std::string path = serviceFilePath(dataHome);
  if (!makeDirectories(path.substr(0, path.rfind('/')), 0755)) {
    error = "cannot make the folder of " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << "[D-BUS Service]\nName=" << RemoteControlBusName << "\nExec=" << exec << "\n";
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
