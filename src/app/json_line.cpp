// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/json_line.h"

#include <algorithm>
#include <cstdio>

#include "base/utf16.h"

namespace kiv {

// Builds one JSON object by appending to text_, which starts as the opening brace, so a size above
// 1 means a field is already there and a comma is due. Each adder calls key() and then appends its
// value. str() adds the closing brace to a copy, so more fields can still follow.
void JsonLine::key(const char* k) {
  if (text_.size() > 1) text_ += ",";
  appendQuoted(text_, k);
  text_ += ':';
}

JsonLine& JsonLine::field(const char* k, long long value) {
  key(k);
  text_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::field(const char* k, std::string_view value) {
  key(k);
  appendQuoted(text_, value);
  return *this;
}

JsonLine& JsonLine::flag(const char* k, bool value) {
  key(k);
  text_ += value ? "true" : "false";
  return *this;
}

// The text goes in without quoting or checking, so json must already be a complete JSON value,
// such as one made by quoted().
JsonLine& JsonLine::raw(const char* k, const std::string& json) {
  key(k);
  text_ += json;
  return *this;
}

std::string JsonLine::quoted(std::string_view utf8) {
  std::string out;
  appendQuoted(out, utf8);
  return out;
}

void JsonLine::appendQuoted(std::string& out, std::string_view utf8) {
  // The round trip through UTF-16 replaces every invalid byte; plain ASCII
  // comes through it unchanged, so most texts skip it.
  bool ascii =
      std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::string converted;
  if (!ascii) converted = toUtf8(toUtf16(utf8));
  std::string_view clean = ascii ? utf8 : converted;
  out += '"';
  size_t run = 0;  // start of the bytes not yet copied
  for (size_t i = 0; i < clean.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(clean[i]);
    if (c != '"' && c != '\\' && c >= 0x20) continue;
    // For a"b this copies a, the escape follows, and the next run starts at b.
    out.append(clean.substr(run, i - run));
    run = i + 1;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    }
  }
  out.append(clean.substr(run));
  out += '"';
}

}  // namespace kiv
