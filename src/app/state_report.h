// One JSON line of observable state for scripts and tests, its keys named
// as the state is named in the code.
#pragma once

#include <string>

namespace kiv {

struct App;

std::string stateReport(App& app);

// A small JSON object writer: fields in the order they are added.
class JsonObject {
 public:
  JsonObject& field(const char* key, long long value);
  JsonObject& field(const char* key, const std::string& value);
  JsonObject& raw(const char* key, const std::string& json);
  std::string str() const { return text_ + "}"; }
  static std::string quoted(const std::string& utf8);

 private:
  void key(const char* k);
  std::string text_ = "{";
};

}  // namespace kiv
