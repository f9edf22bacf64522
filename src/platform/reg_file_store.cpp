// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/reg_file_store.h"

#include <cstdio>
#include <string_view>

#include "base/utf16.h"
#include "platform/files.h"

namespace kiv {

namespace {

constexpr std::string_view RootName = "HKEY_CURRENT_USER\\";

// The size as UTF-16 with its closing null: "ab" has 2 units, so (2 + 1) * 2 = 6 bytes.
uint32_t stringBytes(const std::string& text) {
  return static_cast<uint32_t>((toUtf16(text).size() + 1) * 2);
}

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"')
      out += '\\', out += c;
    else if (c == '\n')
      out += "\\n";  // a newline in a name must not end the line
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out + '"';
}

// Reads a quoted string starting at s[i] == '"'; i ends after the closing quote.
bool unquote(std::string_view s, size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  out.clear();
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c == '\\') {
      if (++i >= s.size()) return false;
      char e = s[i];
      if (e == 'n')
        out += '\n';
      else if (e == 'r')
        out += '\r';
      else if (e == '\\' || e == '"')
        out += e;
      else
        return false;
    } else {
      out += c;
    }
  }
  return false;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly `digits` hex digits.
bool parseHex(std::string_view s, size_t digits, uint32_t& value) {
  if (s.size() != digits) return false;
  value = 0;
  for (char c : s) {
    int d = hexDigit(c);
    if (d < 0) return false;
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

// Two digits and a comma make a step of three: in "2c,01" the pairs start at 0 and 3. An empty
// list fails.
bool parseHexBytes(std::string_view s, std::vector<uint8_t>& bytes) {
  for (size_t at = 0; at < s.size(); at += 3) {
    uint32_t byte;
    if (!parseHex(s.substr(at, 2), 2, byte) || (at + 2 < s.size() && s[at + 2] != ',')) return false;
    bytes.push_back(static_cast<uint8_t>(byte));
  }
  return !bytes.empty();
}

bool parseData(std::string_view data, StoredValue& v) {
  size_t i = 0;
  if (!data.empty() && data[0] == '"') {
    v.type = ValueType::String;
    if (!unquote(data, i, v.text) || i != data.size()) return false;
    v.dataBytes = stringBytes(v.text);
    return true;
  }
  v.type = ValueType::Number;
  if (data.starts_with("dword:")) {
    if (!parseHex(data.substr(6), 8, v.number)) return false;
    v.dataBytes = 4;
    return true;
  }
  if (data.starts_with("hex(4):")) {
    std::vector<uint8_t> bytes;
    if (!parseHexBytes(data.substr(7), bytes)) return false;
    v.number = 0;
    // The lowest byte comes first: 2c,01 gives 0x2c + 0x01 * 256 = 300, with dataBytes 2.
    for (size_t k = 0; k < bytes.size() && k < 4; ++k) v.number |= uint32_t(bytes[k]) << (8 * k);
    v.dataBytes = static_cast<uint32_t>(bytes.size());
    return true;
  }
  return false;
}

std::string formatData(const StoredValue& v) {
  char buf[32];
  if (v.type == ValueType::String) return quote(v.text);
  // The size picks the form, not the way the value was read: a four-byte hex(4) value is written
  // back as a dword with the same number.
  if (v.dataBytes == 4) {
    std::snprintf(buf, sizeof buf, "dword:%08x", v.number);
    return buf;
  }
  std::string out = "hex(4):";
  for (uint32_t k = 0; k < v.dataBytes; ++k) {
    std::snprintf(buf, sizeof buf, k ? ",%02x" : "%02x", (v.number >> (8 * (k % 4))) & 0xFF);
    out += buf;
  }
  return out;
}

}  // namespace

// index maps a name to its position in values, which keeps the file's order. The pointer lasts
// only until an entry is added or erased, as either may move the others.
StoredValue* RegFileStore::KeyValues::find(const std::string& name) {
  auto at = index.find(name);
  return at == index.end() ? nullptr : &values[at->second].second;
}

void RegFileStore::KeyValues::put(const std::string& name, StoredValue value) {
  auto [at, added] = index.try_emplace(name, values.size());
  if (added)
    values.emplace_back(name, std::move(value));
  else
    values[at->second].second = std::move(value);
}

void RegFileStore::KeyValues::erase(const std::string& name) {
  auto at = index.find(name);
  if (at == index.end()) return;
  size_t position = at->second;
  index.erase(at);
  values.erase(values.begin() + static_cast<std::ptrdiff_t>(position));
  // Entries behind the erased one moved down: with position 1 of 4 gone, those at 2 and 3 are now
  // indexed as 1 and 2.
  for (size_t i = position; i < values.size(); ++i) index[values[i].first] = i;
}

RegFileStore::RegFileStore(std::string path) : path_(std::move(path)) {
  if (path_.empty()) return;
  removeStaleTemporaries(path_);
  std::string text, why;
  FileRead read = readRegularFile(path_, text, why);
  if (read == FileRead::Read)
    damagedLines_ = parse(text, keys_);
  else if (read == FileRead::Failed)
    error_ = "Settings file " + path_ + " unreadable (" + why + "): running on the defaults";
}

int RegFileStore::parse(const std::string& text, Keys& keys) {
  std::string_view rest = text;
  KeyValues* key = nullptr;
  bool header = true;
  int damaged = 0;
  std::string name;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    if (header && line == "REGEDIT4") {
      header = false;
      continue;
    }
    header = false;
    if (line.front() == '[') {
      if (line.back() == ']' && line.substr(1).starts_with(RootName)) {
        std::string path(line.substr(1 + RootName.size(), line.size() - 2 - RootName.size()));
        KeyValues& values = keys[path];
        key = path.empty() ? nullptr : &values;  // the root itself holds no values
      } else {
        key = nullptr;
        ++damaged;
      }
      continue;
    }
    size_t i = 0;
    StoredValue v;
    if (!key || !unquote(line, i, name) || i >= line.size() || line[i] != '=' ||
        !parseData(line.substr(i + 1), v)) {
      ++damaged;
      continue;
    }
    key->put(name, std::move(v));
  }
  return damaged;
}

std::string RegFileStore::serialise(const Keys& keys) {
  std::string out = "REGEDIT4\n";
  for (const auto& [key, values] : keys) {
    out += "\n[";
    out += RootName;
    out += key + "]\n";
    for (const auto& [name, v] : values.values) out += quote(name) + "=" + formatData(v) + "\n";
  }
  return out;
}

StoredValue* RegFileStore::find(Keys& keys, const std::string& key, const std::string& name) {
  auto k = keys.find(key);
  return k == keys.end() ? nullptr : k->second.find(name);
}

void RegFileStore::apply(Keys& keys, const Change& c) {
  if (c.newKey)
    keys[c.key];
  else if (c.value)
    keys[c.key].put(c.name, *c.value);
  else if (auto k = keys.find(c.key); k != keys.end())
    k->second.erase(c.name);
}

bool RegFileStore::change(Change c) {
  if (!error_.empty()) return false;
  apply(keys_, c);
  // Without a file, flush() returns before it clears pending_, so a queue would only grow.
  if (!path_.empty()) pending_.push_back(std::move(c));
  return true;
}

bool RegFileStore::createKey(const std::string& key, bool& created) {
  created = false;
  if (!error_.empty()) return false;
  created = keys_.find(key) == keys_.end();
  if (created) change({key, {}, std::nullopt, true});
  return true;
}

bool RegFileStore::keyExists(const std::string& key) { return keys_.count(key) != 0; }

bool RegFileStore::read(const std::string& key, const std::string& name, StoredValue& out) {
  StoredValue* v = find(keys_, key, name);
  if (!v) return false;
  out = *v;
  return true;
}

bool RegFileStore::writeString(const std::string& key, const std::string& name,
                               const std::string& text) {
  StoredValue v;
  v.type = ValueType::String;
  v.text = text;
  v.dataBytes = stringBytes(text);
  return change({key, name, std::move(v)});
}

bool RegFileStore::writeNumber(const std::string& key, const std::string& name, uint32_t value,
                               int bytes) {
  StoredValue v;
  v.type = ValueType::Number;
  v.dataBytes = bytes == 1 ? 1 : 4;
  v.number = bytes == 1 ? (value & 0xFF) : value;
  return change({key, name, std::move(v)});
}

bool RegFileStore::remove(const std::string& key, const std::string& name) {
  if (!find(keys_, key, name)) return false;
  return change({key, name, std::nullopt});
}

bool RegFileStore::flush() {
  if (path_.empty()) return true;
  if (!error_.empty()) return false;
  std::string dir = path_.substr(0, path_.find_last_of('/'));
  if (!dir.empty()) makeDirectories(dir);
  // Other programs write into the same file (the clock format): start from
  // what is there now and lay this program's changes over it.
  std::string text, why;
  Keys merged;
  switch (readRegularFile(path_, text, why)) {
    case FileRead::Read: {
      int damaged = parse(text, merged);
      if (damaged > 0 && !damagedKept_) {
        // What could not be read is kept for the user before the file is rewritten.
        if (!replaceFile(path_ + ".bad", text)) return false;
        damagedKept_ = true;
      }
      for (const Change& c : pending_) apply(merged, c);
      break;
    }
    case FileRead::Missing:
      merged = keys_;  // removed under us: it comes back whole
      break;
    case FileRead::Failed: return false;  // unreadable now: never written over
  }
  if (!replaceFile(path_, serialise(merged))) return false;
  keys_ = std::move(merged);
  pending_.clear();
  return true;
}

}  // namespace kiv
