// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/script_runner.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <variant>
#include <vector>

#include "context/app.h"
#include "app/keys.h"
#include "app/state_report.h"
#include "platform/headless/headless_platform.h"
#include "platform/window_message.h"

namespace kiv {

namespace {

// A key name gives a key, or for a media key the command it posts.
using KeyAction = std::variant<Key, Command>;

// The names a `key` line accepts, built once at the first call. The last three hold a Command, so
// Runner::key delivers them as commands and not as key events; "escape" and "f4" give the same
// key.
const std::map<std::string, KeyAction>& keyNames() {
  static const std::map<std::string, KeyAction> names = {
      {"up", Key::Up},
      {"down", Key::Down},
      {"left", Key::Left},
      {"right", Key::Right},
      {"enter", Key::Return},
      {"backspace", Key::Backspace},
      {"escape", Key::End},
      {"f1", Key::F1},
      {"f2", Key::F2},
      {"f3", Key::Talk},
      {"f4", Key::End},
      {"f6", Key::VolumeUp},
      {"f7", Key::VolumeDown},
      {"sys2", Key::System2},
      {"app3", Key::App3},
      {"play", Command::RemotePlayPause},
      {"next", Command::RemoteNext},
      {"previous", Command::RemotePrevious},
  };
  return names;
}

// The map is static, so the iterators that run takes from separate calls belong to one map and may
// be compared.
const std::map<std::string, CallState>& callStates() {
  static const std::map<std::string, CallState> states = {
      {"offering", CallState::Offering},
      {"dialing", CallState::Dialing},
      {"connected", CallState::Connected},
      {"disconnected", CallState::Disconnected},
  };
  return states;
}

// Bounds that keep one line from overflowing the pointer's 16-bit fields or
// running the virtual clock for weeks.
constexpr long long MaxCoordinate = 32767;
constexpr long long MaxWaitMs = 86'400'000;  // a day of virtual time per line
// Each step delivers a move. Together with MaxWaitMs it also bounds the product in drag to
// 864,000,000,000, which fits a long long.
constexpr long long MaxDragSteps = 10'000;
// Seconds of real time, unlike the virtual milliseconds above.
constexpr int SyncLimitSeconds = 120;

// The whole word must be a number. Base 0 reads prefixes, so "0x10" is 16 and "010" is 8; "12a"
// fails because end stops at the "a". errno is cleared first because strtoll sets it on overflow
// but does not reset it.
bool parseNumber(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 0);
  return errno == 0 && *end == 0;
}

// Carries out one script line at a time: run checks the words, makes an event of them and delivers
// it through the virtual loop. Virtual time moves on through wait, which `tap`, `drag` and `wait`
// use; `sync` alone waits in real time. It holds references, so the app, the platform and the
// stream must outlive it.
class Runner {
 public:
  Runner(App& app, HeadlessPlatform& p, std::ostream& out) : app_(app), platform_(p), out_(out) {}

  // Empty on success, else what went wrong; fatal marks a bad line.
  // line: the words as they stood, for the text a `type` types.
  std::string run(const std::vector<std::string>& w, const std::string& line, bool& fatal) {
    // Set before any check, so each early return counts as a bad line unless a branch clears it
    // first.
    fatal = true;
    // Needs at least one word; runScript skips blank lines before it calls run.
    const std::string& c = w[0];
    std::vector<long long> n;
    // Reads the words from index `from` to the end into n, so with from 1, n[0] is w[1]. False for
    // a wrong count or a word that is no number.
    auto numbers = [&](size_t from, size_t least, size_t most) {
      if (w.size() - from < least || w.size() - from > most) return false;
      for (size_t i = from; i < w.size(); ++i) {
        long long v;
        if (!parseNumber(w[i], v)) return false;
        n.push_back(v);
      }
      return true;
    };
    // Empty when n[i] lies within the limits, both included, else the message to report. The
    // checks come before the casts to narrower types, which would otherwise change a large value
    // without notice.
    auto outside = [&](size_t i, long long low, long long high, const char* what) {
      if (n[i] >= low && n[i] <= high) return std::string();
      return std::string(what) + " must be " + std::to_string(low) + ".." + std::to_string(high);
    };
    auto point = [&](size_t i) {
      std::string bad = outside(i, -MaxCoordinate - 1, MaxCoordinate, "a coordinate");
      return bad.empty() ? outside(i + 1, -MaxCoordinate - 1, MaxCoordinate, "a coordinate") : bad;
    };
    if (c == "press" || c == "move" || c == "release") {
      if (!numbers(1, 2, 2)) return c + " wants X Y";
      if (auto bad = point(0); !bad.empty()) return bad;
      PointerPhase phase = c == "press"  ? PointerPhase::Down
                           : c == "move" ? PointerPhase::Move
                                         : PointerPhase::Up;
      deliver(PointerEvent{phase, int(n[0]), int(n[1])});
    } else if (c == "tap") {
      if (!numbers(1, 2, 3)) return c + " wants X Y [MS]";
      if (auto bad = point(0); !bad.empty()) return bad;
      if (n.size() > 2)
        if (auto bad = outside(2, 0, MaxWaitMs, "MS"); !bad.empty()) return bad;
      deliver(PointerEvent{PointerPhase::Down, int(n[0]), int(n[1])});
      wait(n.size() > 2 ? n[2] : 50);
      deliver(PointerEvent{PointerPhase::Up, int(n[0]), int(n[1])});
    } else if (c == "drag") {
      if (!numbers(1, 5, 6)) return c + " wants X1 Y1 X2 Y2 MS [STEPS]";
      // Indexes 0 and 2 are where the two X Y pairs begin.
      for (size_t i : {0, 2})
        if (auto bad = point(i); !bad.empty()) return bad;
      if (auto bad = outside(4, 0, MaxWaitMs, "MS"); !bad.empty()) return bad;
      if (n.size() > 5)
        if (auto bad = outside(5, 1, MaxDragSteps, "STEPS"); !bad.empty()) return bad;
      drag(n);
    } else if (c == "key") {
      if (w.size() < 2 || w.size() > 3) return c + " wants NAME [down|up]";
      auto k = keyNames().find(w[1]);
      if (k == keyNames().end()) return "unknown key " + w[1];
      std::string how = w.size() == 3 ? w[2] : "";
      if (!how.empty() && how != "down" && how != "up") return c + " wants down or up";
      key(k->second, how);
    } else if (c == "type") {
      // All after the one blank that ends the word, spaces included: what a
      // keyboard or an input method hands the program as text.
      if (w.size() < 2) return c + " wants TEXT";
      // Only blanks can stand before the command word, so the first match is the word itself. One
      // blank is skipped and the rest kept: two blanks before "a" type " a".
      const size_t at = line.find(c) + c.size() + 1;
      std::string text = line.substr(at);
      // A script with CRLF line ends leaves a carriage return that is not part of the text.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      deliver(TextEvent{text});
    } else if (c == "resize") {
      if (!numbers(1, 2, 2)) return c + " wants W H";
      for (size_t i : {0, 1})
        if (auto bad = outside(i, 1, MaxCoordinate, i ? "H" : "W"); !bad.empty()) return bad;
      // The window has its new size before the event goes out, so a handler that asks the window
      // does not find the old one.
      platform_.recordedWindow().setPanelSize(int(n[0]), int(n[1]));
      deliver(ResizeEvent{int(n[0]), int(n[1])});
    } else if (c == "wait") {
      if (!numbers(1, 1, 1)) return c + " wants MS";
      if (auto bad = outside(0, 0, MaxWaitMs, "MS"); !bad.empty()) return bad;
      wait(n[0]);
    } else if (c == "command") {
      if (!numbers(1, 1, 2)) return c + " wants ID [PARAM]";
      if (auto bad = outside(0, 0, UINT32_MAX, "ID"); !bad.empty()) return bad;
      deliver(commandEventOf(uint32_t(n[0]), n.size() > 1 ? intptr_t(n[1]) : 0));
    } else if (c == "message") {
      if (!numbers(1, 1, 3)) return c + " wants ID [WPARAM [LPARAM]]";
      if (auto bad = outside(0, 0, UINT32_MAX, "ID"); !bad.empty()) return bad;
      uintptr_t wParam = n.size() > 1 ? uintptr_t(n[1]) : 0;
      intptr_t lParam = n.size() > 2 ? intptr_t(n[2]) : 0;
      // The window's orientation and the sensor reading below change before the message is
      // delivered, so its handler finds the new state.
      if (n[0] == MsgSettingChange && wParam == SettingChangeDisplay)
        platform_.recordedWindow().setDisplayOrientation(rotationFromCode(int(lParam)));
      if (n[0] == MsgSensor)
        platform_.scriptedOrientation().reading = wParam == 0 ? NoOrientation : int(wParam & 0xF);
      // A message that gives no event is dropped without an error.
      if (auto event = eventFromMessage(uint32_t(n[0]), wParam, lParam)) deliver(*event);
    } else if (c == "call") {
      // The state is looked up only when there are three words; otherwise end() makes the next
      // test fail before w[1] is read.
      auto state = w.size() == 3 ? callStates().find(w[2]) : callStates().end();
      long long id;
      if (state == callStates().end() || !parseNumber(w[1], id))
        return c + " wants ID offering|dialing|connected|disconnected";
      n.push_back(id);
      if (auto bad = outside(0, 1, UINT32_MAX, "ID"); !bad.empty()) return bad;
      deliver(CallEvent{uint32_t(id), state->second, true});
    } else if (c == "battery") {
      if (!numbers(1, 2, 2)) return c + " wants PERCENT AC";
      for (size_t i : {0, 1})
        if (auto bad = outside(i, 0, 255, i ? "AC" : "PERCENT"); !bad.empty()) return bad;
      deliver(BatteryEvent{int(n[0]), int(n[1])});
    } else if (c == "snap") {
      if (w.size() != 2) return c + " wants FILE.png";
      // The line itself is good by now, so a picture that cannot be written is reported and
      // counted, and the script goes on.
      fatal = false;
      if (!platform_.capture().writePng(w[1])) return "snap: " + platform_.capture().error();
    } else if (c == "sync") {
      if (w.size() != 1) return c + " takes nothing";
      if (!waitForWorker()) return "sync: the cache worker is still busy";
    } else if (c == "state") {
      if (w.size() != 1) return c + " takes nothing";
      // endl flushes, so a program reading the output has the report before the next line runs.
      out_ << stateReport(app_) << std::endl;
    } else if (c == "quit") {
      if (w.size() != 1) return c + " takes nothing";
      deliver(CloseEvent{});
    } else {
      return "unknown command " + c;
    }
    return {};
  }

 private:
  void deliver(const Event& e) { platform_.virtualLoop().deliver(e); }

  // Real time: the worker's albums take what they take. Then its results
  // are handled, so what follows sees them.
  bool waitForWorker() {
    auto busy = [&] {
      // An idle worker is not enough: the shelf may still have claimed entries. There may be no
      // shelf at all, hence the null check.
      return !app_.worker.idle() || (app_.flowScreen.shelf && app_.flowScreen.shelf->anyClaimed());
    };
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(SyncLimitSeconds);
    while (busy()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    platform_.virtualLoop().drain();
    return true;
  }
  void wait(long long ms) { platform_.virtualLoop().advance(uint32_t(ms)); }

  void drag(const std::vector<long long>& n) {
    long long steps = n.size() > 5 ? n[5] : 10;
    deliver(PointerEvent{PointerPhase::Down, int(n[0]), int(n[1])});
    long long elapsed = 0;
    for (long long i = 1; i <= steps; ++i) {
      // Each time is taken from the start of the drag, so rounding does not add up: 100 ms in 3
      // steps gives 33, 66 and 100, with waits of 33, 33 and 34.
      long long at = n[4] * i / steps;
      wait(at - elapsed);
      elapsed = at;
      // At i == steps the division is exact, so the last move is at X2 Y2, where the release
      // follows.
      int x = int(n[0] + (n[2] - n[0]) * i / steps), y = int(n[1] + (n[3] - n[1]) * i / steps);
      deliver(PointerEvent{PointerPhase::Move, x, y});
    }
    deliver(PointerEvent{PointerPhase::Up, int(n[2]), int(n[3])});
  }

  void key(const KeyAction& action, const std::string& how) {
    if (const Command* command = std::get_if<Command>(&action)) {
      // A media key has no release of its own: a plain press or "down" sends the command once, and
      // "up" sends nothing.
      if (how != "up") deliver(CommandEvent{*command, 0});
      return;
    }
    Key k = std::get<Key>(action);
    // With neither "down" nor "up" both events go out, a whole keystroke.
    if (how != "up") deliver(KeyEvent{k, true});
    if (how != "down") deliver(KeyEvent{k, false});
  }

  App& app_;
  HeadlessPlatform& platform_;
  std::ostream& out_;
};

}  // namespace

int runScript(App& app, HeadlessPlatform& platform, std::istream& script, std::ostream& out,
              std::ostream& err) {
  Runner runner(app, platform, out);
  HeadlessMessageLoop& loop = platform.virtualLoop();
  std::string line;
  int failures = 0;
  // quitting is tested before the read, so no line after a quit is run. Blank and comment lines
  // count too, which keeps the reported numbers those of the script.
  for (int number = 1; !loop.quitting() && std::getline(script, line); ++number) {
    size_t hash = line.find('#');
    // The comment is cut before the words are split, so a # also ends the text of a `type`.
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    bool fatal = false;
    std::string problem = runner.run(w, line, fatal);
    if (problem.empty()) continue;
    err << "script line " << number << ": " << problem << "\n";
    // A bad line ends the run at once with 2, without the closing event below.
    if (fatal) return 2;
    ++failures;
  }
  // A script that ends without quitting still shuts the program down in order.
  if (!loop.quitting()) loop.deliver(CloseEvent{});
  // Failed lines give 1 whatever exit code the loop holds.
  return failures ? 1 : loop.exitCode();
}

}  // namespace kiv
