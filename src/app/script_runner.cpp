#include "app/script_runner.h"

#include <cstdlib>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/app.h"
#include "app/keys.h"
#include "app/state_report.h"
#include "platform/headless/headless_platform.h"

namespace kiv {

namespace {

struct KeyName {
  uint32_t key;      // virtual key, or 0 for a media key
  uint32_t command;  // what a media key posts
};

const std::map<std::string, KeyName>& keyNames() {
  static const std::map<std::string, KeyName> names = {
      {"up", {VkUp, 0}},       {"down", {VkDown, 0}},     {"left", {VkLeft, 0}},   {"right", {VkRight, 0}},
      {"enter", {VkReturn, 0}}, {"f1", {VkF1, 0}},        {"f2", {VkF2, 0}},       {"f3", {VkF3, 0}},
      {"f4", {VkF4, 0}},       {"f6", {VkF6, 0}},         {"f7", {VkF7, 0}},       {"sys2", {VkSystem2, 0}},
      {"app3", {VkApp3, 0}},   {"play", {0, 101}},        {"next", {0, 102}},      {"previous", {0, 103}},
  };
  return names;
}

bool parseNumber(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 0);
  return errno == 0 && *end == 0;
}

class Runner {
 public:
  Runner(App& app, HeadlessPlatform& p, std::ostream& out) : app_(app), platform_(p), out_(out) {}

  // Empty on success, else what went wrong; fatal marks a bad line.
  std::string run(const std::vector<std::string>& w, bool& fatal) {
    fatal = true;
    const std::string& c = w[0];
    std::vector<long long> n;
    auto numbers = [&](size_t from, size_t least, size_t most) {
      if (w.size() - from < least || w.size() - from > most) return false;
      for (size_t i = from; i < w.size(); ++i) {
        long long v;
        if (!parseNumber(w[i], v)) return false;
        n.push_back(v);
      }
      return true;
    };
    if (c == "press" || c == "move" || c == "release") {
      if (!numbers(1, 2, 2)) return c + " wants X Y";
      uint32_t m = c == "press" ? MsgPointerDown : c == "move" ? MsgPointerMove : MsgPointerUp;
      deliver(m, 0, pointLParam(int(n[0]), int(n[1])));
    } else if (c == "tap") {
      if (!numbers(1, 2, 3)) return c + " wants X Y [MS]";
      deliver(MsgPointerDown, 0, pointLParam(int(n[0]), int(n[1])));
      wait(n.size() > 2 ? n[2] : 50);
      deliver(MsgPointerUp, 0, pointLParam(int(n[0]), int(n[1])));
    } else if (c == "drag") {
      if (!numbers(1, 5, 6)) return c + " wants X1 Y1 X2 Y2 MS [STEPS]";
      drag(n);
    } else if (c == "key") {
      if (w.size() < 2 || w.size() > 3) return c + " wants NAME [down|up]";
      auto k = keyNames().find(w[1]);
      if (k == keyNames().end()) return "unknown key " + w[1];
      std::string how = w.size() == 3 ? w[2] : "";
      if (!how.empty() && how != "down" && how != "up") return c + " wants down or up";
      key(k->second, how);
    } else if (c == "wait") {
      if (!numbers(1, 1, 1) || n[0] < 0) return c + " wants MS";
      wait(n[0]);
    } else if (c == "command") {
      if (!numbers(1, 1, 2)) return c + " wants ID [PARAM]";
      deliver(MsgCommand, uintptr_t(n[0]), n.size() > 1 ? intptr_t(n[1]) : 0);
    } else if (c == "message") {
      if (!numbers(1, 1, 3)) return c + " wants ID [WPARAM [LPARAM]]";
      if (n[0] == MsgSettingChange && n.size() > 2 && n[1] == long(SettingChangeDisplay))
        platform_.recordedWindow().setDisplayOrientation(int(n[2]));
      deliver(uint32_t(n[0]), n.size() > 1 ? uintptr_t(n[1]) : 0, n.size() > 2 ? intptr_t(n[2]) : 0);
    } else if (c == "snap") {
      if (w.size() != 2) return c + " wants FILE.png";
      fatal = false;
      if (!platform_.capture().writePng(w[1])) return "snap: " + platform_.capture().error();
    } else if (c == "state") {
      if (w.size() != 1) return c + " takes nothing";
      out_ << stateReport(app_) << std::endl;
    } else if (c == "quit") {
      if (w.size() != 1) return c + " takes nothing";
      deliver(MsgClose, 0, 0);
    } else {
      return "unknown command " + c;
    }
    return {};
  }

 private:
  void deliver(uint32_t m, uintptr_t wp, intptr_t lp) { platform_.virtualLoop().deliver({m, wp, lp}); }
  void wait(long long ms) { platform_.virtualLoop().advance(uint32_t(ms)); }

  void drag(const std::vector<long long>& n) {
    long long steps = n.size() > 5 ? n[5] : 10;
    if (steps < 1) steps = 1;
    deliver(MsgPointerDown, 0, pointLParam(int(n[0]), int(n[1])));
    long long elapsed = 0;
    for (long long i = 1; i <= steps; ++i) {
      long long at = n[4] * i / steps;
      wait(at - elapsed);
      elapsed = at;
      int x = int(n[0] + (n[2] - n[0]) * i / steps), y = int(n[1] + (n[3] - n[1]) * i / steps);
      deliver(MsgPointerMove, 0, pointLParam(x, y));
    }
    deliver(MsgPointerUp, 0, pointLParam(int(n[2]), int(n[3])));
  }

  void key(const KeyName& k, const std::string& how) {
    if (k.key == 0) {
      if (how != "up") deliver(MsgCommand, k.command, 0);
      return;
    }
    if (how != "up") deliver(MsgKeyDown, k.key, 0);
    if (how != "down") deliver(MsgKeyUp, k.key, 0);
  }

  App& app_;
  HeadlessPlatform& platform_;
  std::ostream& out_;
};

}  // namespace

int runScript(App& app, HeadlessPlatform& platform, std::istream& script, std::ostream& out, std::ostream& err) {
  Runner runner(app, platform, out);
  HeadlessMessageLoop& loop = platform.virtualLoop();
  std::string line;
  int failures = 0;
  for (int number = 1; !loop.quitting() && std::getline(script, line); ++number) {
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    bool fatal = false;
    std::string problem = runner.run(w, fatal);
    if (problem.empty()) continue;
    err << "script line " << number << ": " << problem << "\n";
    if (fatal) return 2;
    ++failures;
  }
  // A script that ends without quitting still shuts the program down in order.
  if (!loop.quitting()) loop.deliver({MsgClose, 0, 0});
  return failures ? 1 : loop.exitCode();
}

}  // namespace kiv
