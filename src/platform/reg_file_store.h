// Settings kept as one REGEDIT4 text file, rewritten whole on every flush
// through a temporary file and a rename, so a crash never loses it. With no
// path the values live in memory only (tests, headless runs).
#pragma once

#include <map>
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

  static std::string serialise(const std::map<std::string, std::vector<std::pair<std::string, StoredValue>>>& keys);

 private:
  using Values = std::vector<std::pair<std::string, StoredValue>>;  // in writing order
  void load();
  StoredValue* find(const std::string& key, const std::string& name);
  void put(const std::string& key, const std::string& name, StoredValue value);

  std::string path_;
  std::map<std::string, Values> keys_;
  int damagedLines_ = 0;
  bool damagedKept_ = false;
};

}  // namespace kiv
