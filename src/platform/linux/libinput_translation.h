// SPDX-License-Identifier: GPL-3.0-or-later
// libinput's touch and key events as the program's pointer and key events.
// Kept free of libinput's types so that recorded sequences replay without a
// device.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/linux/xkb_text.h"
#include "platform/platform.h"

namespace kiv {

// The fields of one libinput event that the translation reads.
struct LibinputRecord {
  enum class Kind { TouchDown, TouchMotion, TouchUp, TouchCancel, Key, DeviceRemoved };
  Kind kind = Kind::TouchDown;
  uintptr_t device = 0;  // tells the devices apart
  int32_t slot = 0;      // touch: the finger on that device
  double x = 0, y = 0;   // touch down and motion: framebuffer pixels, calibration applied
  uint32_t code = 0;     // key: the Linux KEY_* code
  bool pressed = false;  // key
  // Touch: when it happened, in libinput's milliseconds (the monotonic
  // clock, as the program's tick count).
  std::optional<uint32_t> timeMs;
};

// The panel as the pointer sees it.
struct PanelSpace {
  int width = 0, height = 0;          // the framebuffer in pixels, before any turn
  int scale = 1;                      // physical pixels per system-metric unit
  Rotation turn = Rotation::Upright;  // how the picture lies on the panel
  bool enabled = false;               // keys and touches are dropped until the window is enabled
};

// The program's key for a Linux key code, none for keys it does not use.
std::optional<Key> keyForLinuxCode(uint32_t code, bool ctrl, bool shift);
// The remote-control command of a media key, none for other keys.
std::optional<Command> mediaCommandForLinuxCode(uint32_t code);

// Turns a framebuffer pixel into the turned picture's pixel.
void turnPoint(int& x, int& y, int width, int height, Rotation turn);

// Keys repeat while held, as a desktop's do: the fast seek counts on it.
constexpr uint32_t KeyRepeatDelayMs = 500;
constexpr uint32_t KeyRepeatPeriodMs = 40;

class LibinputTranslation {
 public:
  // Appends what the record means to the program; nowMs (the loop's clock)
  // schedules the repeat of a key pressed now.
  void translate(const LibinputRecord& record, const PanelSpace& space, uint64_t nowMs,
                 std::vector<Event>& out);
  // When the held key repeats next, if one is held.
  std::optional<uint64_t> nextRepeat() const;
  // The held key's repeats due at nowMs.
  void repeatDue(uint64_t nowMs, std::vector<Event>& out);

 private:
  void touch(const LibinputRecord& record, const PanelSpace& space, std::vector<Event>& out);
  void key(const LibinputRecord& record, const PanelSpace& space, uint64_t nowMs,
           std::vector<Event>& out);
  void deviceRemoved(uintptr_t device, std::vector<Event>& out);
  void endTouch(std::vector<Event>& out, std::optional<uint32_t> timeMs);

  // One finger is the pointer; the others are ignored.
  bool fingerDown_ = false;
  uintptr_t fingerDevice_ = 0;
  int32_t fingerSlot_ = 0;
  int lastX_ = 0, lastY_ = 0;  // where the finger was last, for its end
  // The key each held key sent at its press, so that its release matches.
  std::map<std::pair<uintptr_t, uint32_t>, Key> heldKeys_;
  std::set<std::pair<uintptr_t, uint32_t>> heldModifiers_;  // Ctrl and Shift keys
  // The key that repeats: the last one pressed, while it is held.
  std::optional<std::pair<uintptr_t, uint32_t>> repeating_;
  uint64_t repeatAt_ = 0;
  // What the keys type, for the text search.
  XkbText text_;
};

}  // namespace kiv
