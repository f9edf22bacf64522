// SPDX-License-Identifier: GPL-3.0-or-later
// One JSON object on one line: fields in the order they are added. Texts
// are UTF-8; bytes that are not valid UTF-8 become U+FFFD, so the line is
// always valid JSON.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

class JsonLine {
 public:
  JsonLine& field(const char* key, long long value);
  JsonLine& field(const char* key, std::string_view value);
  JsonLine& field(const char* key, const char* value) { return field(key, std::string_view(value)); }
  JsonLine& flag(const char* key, bool value);
  JsonLine& raw(const char* key, const std::string& json);
  std::string str() const { return text_ + "}"; }
  static std::string quoted(std::string_view utf8);

 private:
  void key(const char* k);
  static void appendQuoted(std::string& out, std::string_view utf8);
  std::string text_ = "{";
};

}  // namespace kiv
