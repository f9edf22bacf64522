#include "platform/reg_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/utf16.h"
#include "platform/files.h"

namespace kiv {

namespace {

constexpr const char* RootName = "HKEY_CURRENT_USER\\";

uint32_t stringBytes(const std::string& text) {
  return static_cast<uint32_t>((toUtf16(text).size() + 1) * 2);
}

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\', out += c;
    else if (c == '\n') out += "\\n";  // a newline in a name must not end the line
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out + '"';
}

// Reads a quoted string starting at s[i] == '"'; i ends after the closing quote.
bool unquote(const std::string& s, size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  out.clear();
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') { ++i; return true; }
    if (c == '\\') {
      if (++i >= s.size()) return false;
      char e = s[i];
      if (e == 'n') out += '\n';
      else if (e == 'r') out += '\r';
      else if (e == '\\' || e == '"') out += e;
      else return false;
    } else {
      out += c;
    }
  }
  return false;
}

bool parseHexBytes(const std::string& s, std::vector<uint8_t>& bytes) {
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ',')) {
    if (part.size() != 2 || !isxdigit(static_cast<unsigned char>(part[0])) ||
        !isxdigit(static_cast<unsigned char>(part[1])))
      return false;
    bytes.push_back(static_cast<uint8_t>(std::stoul(part, nullptr, 16)));
  }
  return !bytes.empty();
}

bool parseData(const std::string& data, StoredValue& v) {
  size_t i = 0;
  if (!data.empty() && data[0] == '"') {
    v.type = ValueType::String;
    if (!unquote(data, i, v.text) || i != data.size()) return false;
    v.dataBytes = stringBytes(v.text);
    return true;
  }
  v.type = ValueType::Number;
  if (data.rfind("dword:", 0) == 0) {
    std::string hex = data.substr(6);
    if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return false;
    v.number = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    v.dataBytes = 4;
    return true;
  }
  if (data.rfind("hex(4):", 0) == 0) {
    std::vector<uint8_t> bytes;
    if (!parseHexBytes(data.substr(7), bytes)) return false;
    v.number = 0;
    for (size_t k = 0; k < bytes.size() && k < 4; ++k) v.number |= uint32_t(bytes[k]) << (8 * k);
    v.dataBytes = static_cast<uint32_t>(bytes.size());
    return true;
  }
  return false;
}

std::string formatData(const StoredValue& v) {
  char buf[32];
  if (v.type == ValueType::String) return quote(v.text);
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

bool writeWhole(const std::string& path, const std::string& text) {
  // A name of its own, so two writers at once never share a half-written file.
  std::string tmp = path + ".XXXXXX";
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  std::string dir = path.substr(0, path.find_last_of('/') + 1);
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

RegFileStore::RegFileStore(std::string path) : path_(std::move(path)) {
  std::string text;
  if (readDisk(text)) damagedLines_ = parse(text, keys_);
}

bool RegFileStore::readDisk(std::string& text) const {
  if (path_.empty()) return false;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int RegFileStore::parse(const std::string& text, Keys& keys) {
  std::istringstream in(text);
  std::string line, key;
  bool header = true;
  int damaged = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (header && line == "REGEDIT4") { header = false; continue; }
    header = false;
    if (line.front() == '[') {
      if (line.back() == ']' && line.rfind(std::string("[") + RootName, 0) == 0) {
        key = line.substr(1 + std::string(RootName).size(), line.size() - 2 - std::string(RootName).size());
        keys[key];
      } else {
        key.clear();
        ++damaged;
      }
      continue;
    }
    size_t i = 0;
    std::string name;
    StoredValue v;
    if (key.empty() || !unquote(line, i, name) || i >= line.size() || line[i] != '=' ||
        !parseData(line.substr(i + 1), v)) {
      ++damaged;
      continue;
    }
    put(keys, key, name, v);
  }
  return damaged;
}

std::string RegFileStore::serialise(const std::map<std::string, Values>& keys) {
  std::string out = "REGEDIT4\n";
  for (const auto& [key, values] : keys) {
    out += "\n[" + std::string(RootName) + key + "]\n";
    for (const auto& [name, v] : values) out += quote(name) + "=" + formatData(v) + "\n";
  }
  return out;
}

StoredValue* RegFileStore::find(Keys& keys, const std::string& key, const std::string& name) {
  auto k = keys.find(key);
  if (k == keys.end()) return nullptr;
  for (auto& [n, v] : k->second)
    if (n == name) return &v;
  return nullptr;
}

void RegFileStore::put(Keys& keys, const std::string& key, const std::string& name, StoredValue value) {
  if (StoredValue* v = find(keys, key, name)) *v = std::move(value);
  else keys[key].emplace_back(name, std::move(value));
}

void RegFileStore::apply(Keys& keys, const Change& c) {
  if (c.newKey) keys[c.key];
  else if (c.value) put(keys, c.key, c.name, *c.value);
  else if (auto k = keys.find(c.key); k != keys.end())
    std::erase_if(k->second, [&](const auto& nv) { return nv.first == c.name; });
}

void RegFileStore::change(Change c) {
  apply(keys_, c);
  if (!path_.empty()) pending_.push_back(std::move(c));
}

bool RegFileStore::createKey(const std::string& key, bool& created) {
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

bool RegFileStore::writeString(const std::string& key, const std::string& name, const std::string& text) {
  StoredValue v;
  v.type = ValueType::String;
  v.text = text;
  v.dataBytes = stringBytes(text);
  change({key, name, std::move(v)});
  return true;
}

bool RegFileStore::writeNumber(const std::string& key, const std::string& name, uint32_t value, int bytes) {
  StoredValue v;
  v.type = ValueType::Number;
  v.dataBytes = bytes == 1 ? 1 : 4;
  v.number = bytes == 1 ? (value & 0xFF) : value;
  change({key, name, std::move(v)});
  return true;
}

bool RegFileStore::remove(const std::string& key, const std::string& name) {
  if (!find(keys_, key, name)) return false;
  change({key, name, std::nullopt});
  return true;
}

bool RegFileStore::flush() {
  if (path_.empty()) return true;
  std::string dir = path_.substr(0, path_.find_last_of('/'));
  if (!dir.empty()) makeDirectories(dir);
  // Other programs write into the same file (the clock format): start from
  // what is there now and lay this program's changes over it.
  std::string text;
  Keys merged;
  if (readDisk(text)) {
    int damaged = parse(text, merged);
    if (damaged > 0 && !damagedKept_) {
      // What could not be read is kept for the user before the file is rewritten.
      if (!writeWhole(path_ + ".bad", text)) return false;
      damagedKept_ = true;
    }
    for (const Change& c : pending_) apply(merged, c);
  } else {
    merged = keys_;
  }
  if (!writeWhole(path_, serialise(merged))) return false;
  keys_ = std::move(merged);
  pending_.clear();
  return true;
}

}  // namespace kiv
