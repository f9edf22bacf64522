// SPDX-License-Identifier: GPL-3.0-or-later
// Settings kept as one REGEDIT4 text file, rewritten whole on every flush
// through a temporary file and a rename, so a crash never loses it. With no
// path the values live in memory only (tests, headless runs). A file that is
// there but cannot be read is never written over: the store then runs on
// nothing but memory, as if its key could not be opened.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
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
  std::string error() const override { return error_; }

  // Lines of the file that could not be read at load.
  int damagedLines() const { return damagedLines_; }

 private:
  // One key's values in writing order, found by name.
  // Invariant: index.at(values[i].first) == i for every i.
  struct KeyValues {
    std::vector<std::pair<std::string, StoredValue>> values;
    std::unordered_map<std::string, size_t> index;

    StoredValue* find(const std::string& name);
    void put(const std::string& name, StoredValue value);
    void erase(const std::string& name);
  };
  using Keys = std::map<std::string, KeyValues>;

  // One write since the last flush: a new key, a value, or a removal (no
  // value). The unnamed value is a value too, so a new key is marked apart.
  struct Change {
    std::string key, name;
    std::optional<StoredValue> value;
    bool newKey = false;
  };
  static int parse(const std::string& text, Keys& keys);
  static std::string serialise(const Keys& keys);
  static StoredValue* find(Keys& keys, const std::string& key, const std::string& name);
  static void apply(Keys& keys, const Change& change);
  bool change(Change c);

  std::string path_;
  std::string error_;  // set when the file is there but unreadable
  Keys keys_;
  std::vector<Change> pending_;  // not yet on storage
  int damagedLines_ = 0;
  bool damagedKept_ = false;
};

}  // namespace kiv
