#include "app/json_line.h"

#include <cstdio>

#include "base/utf16.h"

namespace kiv {

void JsonLine::key(const char* k) {
  if (text_.size() > 1) text_ += ",";
  text_ += quoted(k) + ":";
}

JsonLine& JsonLine::field(const char* k, long long value) {
  key(k);
  text_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::field(const char* k, std::string_view value) {
  key(k);
  text_ += quoted(value);
  return *this;
}

JsonLine& JsonLine::flag(const char* k, bool value) {
  key(k);
  text_ += value ? "true" : "false";
  return *this;
}

JsonLine& JsonLine::raw(const char* k, const std::string& json) {
  key(k);
  text_ += json;
  return *this;
}

std::string JsonLine::quoted(std::string_view utf8) {
  // The round trip through UTF-16 replaces every invalid byte.
  std::string clean = toUtf8(toUtf16(utf8));
  std::string out = "\"";
  for (unsigned char c : clean) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace kiv
