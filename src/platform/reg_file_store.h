// Settings kept as one REGEDIT4 text file, rewritten whole on every flush
// through a temporary file and a rename, so a crash never loses it. With no
// path the values live in memory only (tests, headless runs).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kiv {

class RegFileStore : public SettingsStore {
 public:
  explicit RegFileStore(std::string path = {});

  bool createKey(const std::string& key, bool& created) override;
  bool keyExists(const std::string& key) override;
  bool read(const std::string& key, const std::string& name, StoredValue& out) override;
  bool writeString(const std::string& key, const std::string& name, const std::string& text) override;
  bool writeNumber(const std::string& key, const std::string& name, uint32_t value, int bytes) override;
  bool remove(const std::string& key, const std::string& name) override;
  bool flush() override;

  // Lines of the file that could not be read at load.
  int damagedLines() const { return damagedLines_; }

  using Values = std::vector<std::pair<std::string, StoredValue>>;  // in writing order
  using Keys = std::map<std::string, Values>;
  static std::string serialise(const Keys& keys);

 private:
  // One write since the last flush: a new key, a value, or a removal (no
  // value). The unnamed value is a value too, so a new key is marked apart.
  struct Change {
    std::string key, name;
    std::optional<StoredValue> value;
    bool newKey = false;
  };
  bool readDisk(std::string& text) const;
  static int parse(const std::string& text, Keys& keys);
  static StoredValue* find(Keys& keys, const std::string& key, const std::string& name);
  static void put(Keys& keys, const std::string& key, const std::string& name, StoredValue value);
  static void apply(Keys& keys, const Change& change);
  void change(Change c);

  std::string path_;
  Keys keys_;
  std::vector<Change> pending_;  // not yet on storage
  int damagedLines_ = 0;
  bool damagedKept_ = false;
};

}  // namespace kiv
