// The services KIV asks of the operating system, each behind a small
// interface named by its role. Two implementations exist: platform/linux/
// (SDL2, POSIX, later GStreamer and GDBus) and platform/headless/ (virtual
// clock, scripted input, frames kept in memory). Shared code sees only this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kiv {

// Window-message numbers the program uses; the platforms deliver input and
// focus in this form so the window procedure is the same everywhere.
enum : uint32_t {
  MsgCreate = 0x0001,
  MsgDestroy = 0x0002,
  MsgSetFocus = 0x0007,
  MsgKillFocus = 0x0008,
  MsgPaint = 0x000F,
  MsgClose = 0x0010,
  MsgEraseBackground = 0x0014,
  MsgSettingChange = 0x001A,
  MsgKeyDown = 0x0100,
  MsgKeyUp = 0x0101,
  MsgCommand = 0x0111,
  MsgTimer = 0x0113,
  MsgPointerMove = 0x0200,
  MsgPointerDown = 0x0201,
  MsgPointerUp = 0x0202,
  MsgQuit = 0x0012,
  // Another start of the program asks this one to come to the front.
  MsgBringToFront = 0x0400,
};

// wParam of the setting-change message when the display settings changed.
constexpr uintptr_t SettingChangeDisplay = 0x3002;

struct Message {
  uint32_t id = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Pointer messages carry the point as x in the low 16 bits, y in the high
// 16 bits of lParam, both signed, in system-metric units.
inline intptr_t pointLParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                               static_cast<uint16_t>(x));
}
inline int pointX(intptr_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
inline int pointY(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

class MessageLoop {
 public:
  using Handler = std::function<void(const Message&)>;
  virtual ~MessageLoop() = default;
  virtual void setHandler(Handler handler) = 0;
  // Safe from any thread; the message is handled later on the main thread.
  virtual void post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) = 0;
  // Setting a running timer restarts its period. Ticks arrive as MsgTimer
  // with the id as wParam.
  virtual void setTimer(uint32_t id, uint32_t periodMs) = 0;
  virtual void killTimer(uint32_t id) = 0;
  virtual std::vector<uint32_t> runningTimers() const = 0;  // ascending ids
  // Ends run() once the messages already handled return.
  virtual void quit(int exitCode) = 0;
  virtual bool quitting() const = 0;
  // Dispatches until quit; returns the exit code.
  virtual int run() = 0;
};

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t tickCount() = 0;  // milliseconds, wraps
  virtual LocalTime localTime() = 0;
  virtual void sleep(uint32_t ms) = 0;
};

struct ScreenMetrics {
  int width = 0, height = 0;  // the panel divided by the UI scale
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The window starts hidden and disabled.
  virtual bool create(const std::string& title) = 0;
  virtual void show() = 0;
  virtual void enable() = 0;
  virtual void bringToForeground() = 0;
  virtual void minimise() = 0;
  virtual bool isForeground() const = 0;
  // "Hide the task bar": full screen where the user asked for it.
  virtual void setFullScreenChrome(bool hidden) = 0;
  virtual void setBusyCursor(bool busy) = 0;
  virtual void messageBox(const std::string& title, const std::string& text) = 0;
  virtual ScreenMetrics screenMetrics() const = 0;
  virtual int uiScale() const = 0;  // physical pixels per system-metric unit
  // Display orientation code: 0 portrait, 1 landscape, 4 flipped landscape,
  // 2 flipped portrait.
  virtual int displayOrientation() const = 0;
};

// Receives finished RGB565 frames and puts them on the screen.
class FrameOutput {
 public:
  virtual ~FrameOutput() = default;
  // The output decides the frame's size (a window's panel, a framebuffer's
  // mode) and reports it in physical pixels; false when it cannot be used.
  virtual bool open(int& width, int& height) = 0;
  // Shows a whole frame of the size open() reported. Nothing is shown
  // while suspended.
  virtual void present(const uint16_t* pixels, int width, int height) = 0;
  virtual void suspend() = 0;
  virtual void resume() = 0;
  virtual void close() = 0;
  // Why open() failed, for the log and the message box; empty when unknown.
  virtual std::string error() const { return {}; }
};

// Named values under keys of the current user (a registry's shape).
enum class ValueType : uint32_t { String = 1, Number = 4 };

struct StoredValue {
  ValueType type = ValueType::String;
  std::string text;      // strings, UTF-8
  uint32_t number = 0;   // numbers
  uint32_t dataBytes = 0;  // stored size: (UTF-16 units + 1) * 2, or 1 / 4
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // False when the key can neither be opened nor made; created tells whether
  // it is new.
  virtual bool createKey(const std::string& key, bool& created) = 0;
  virtual bool keyExists(const std::string& key) = 0;
  virtual bool read(const std::string& key, const std::string& name, StoredValue& out) = 0;
  virtual bool writeString(const std::string& key, const std::string& name,
                           const std::string& text) = 0;
  virtual bool writeNumber(const std::string& key, const std::string& name, uint32_t value,
                           int bytes) = 0;
  virtual bool remove(const std::string& key, const std::string& name) = 0;
  // Puts every write so far on storage.
  virtual bool flush() = 0;
  // Why the stored values could not be reached, for the log; empty when they could.
  virtual std::string error() const { return {}; }
};

// One running instance per user; other starts talk to it.
class InstanceChannel {
 public:
  virtual ~InstanceChannel() = default;
  // Becomes the running instance. False when another one runs.
  virtual bool claim() = 0;
  // From a second start: delivers one command line ("raise", "play-pause",
  // "next", "previous", "volume=N", "save-volume") to the running instance.
  virtual bool send(const std::string& command) = 0;
  virtual void release() = 0;
};

// What the program gets from its platform. Owned by whoever made it.
struct Platform {
  virtual ~Platform() = default;
  virtual MessageLoop& loop() = 0;
  virtual Clock& clock() = 0;
  virtual WindowHost& window() = 0;
  // The window's frame output, and the bare framebuffer where the machine
  // has one usable (none otherwise).
  virtual FrameOutput& windowOutput() = 0;
  virtual FrameOutput* framebufferOutput() = 0;
  virtual SettingsStore& settings() = 0;
  virtual InstanceChannel& instance() = 0;
  virtual bool headless() const = 0;
};

}  // namespace kiv
