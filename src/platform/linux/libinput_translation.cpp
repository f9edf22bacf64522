// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the first finger on any touch device as the pointer in
// system-metric units (the picture's turn applied), the keys the program
// uses with their repeats as further key downs, media keys as remote-control
// commands, what the keys type (the text search's TextEvent, under the
// XKB layout), and the end of every press on a device that goes away.
// Leaves out: further fingers, relative pointers (mice, touchpads), tablets,
// switches, gestures, keys the program has no use for.
#include "platform/linux/libinput_translation.h"

#include <linux/input-event-codes.h>

#include <algorithm>

namespace kiv {

namespace {

bool isCtrl(uint32_t code) { return code == KEY_LEFTCTRL || code == KEY_RIGHTCTRL; }
bool isShift(uint32_t code) { return code == KEY_LEFTSHIFT || code == KEY_RIGHTSHIFT; }

// The cast cuts the fraction and the clamp keeps the result on the panel: with size 800, 799.6 and
// 800.0 both give 799, and -3.0 gives 0. The inner max keeps the upper bound from falling below 0
// for an empty panel, which std::clamp does not allow.
int toPixel(double position, int size) {
  return std::clamp(static_cast<int>(position), 0, std::max(size - 1, 0));
}

}  // namespace

std::optional<Key> keyForLinuxCode(uint32_t code, bool ctrl, bool shift) {
  // The same roles as the desktop's key map; GPIO buttons send these codes too.
  switch (code) {
    case KEY_BACKSPACE: return Key::Backspace;
    case KEY_LEFT: return Key::Left;
    case KEY_UP: return Key::Up;
    case KEY_RIGHT: return Key::Right;
    case KEY_DOWN: return Key::Down;
    case KEY_ENTER:
    case KEY_KPENTER:
    case KEY_OK:
    case KEY_SELECT: return Key::Return;
    case KEY_F1: return Key::F1;
    case KEY_F2: return Key::F2;
    case KEY_F3: return Key::Talk;
    case KEY_Q: return ctrl ? std::optional(Key::Talk) : std::nullopt;
    case KEY_F4:
    case KEY_ESC:
    case KEY_BACK: return Key::End;
    case KEY_VOLUMEUP:
    case KEY_F6:
    case KEY_KPPLUS: return Key::VolumeUp;
    case KEY_EQUAL: return shift ? std::optional(Key::VolumeUp) : std::nullopt;
    case KEY_VOLUMEDOWN:
    case KEY_F7:
    case KEY_MINUS:
    case KEY_KPMINUS: return Key::VolumeDown;
    case KEY_LEFTMETA:
    case KEY_RIGHTMETA: return Key::System2;
    case KEY_F12: return Key::App3;
    default: return std::nullopt;
  }
}

// Play and pause keys all give the same toggle, so a dedicated pause key can also start playback.
std::optional<Command> mediaCommandForLinuxCode(uint32_t code) {
  switch (code) {
    case KEY_PLAYPAUSE:
    case KEY_PLAY:
    case KEY_PLAYCD:
    case KEY_PAUSECD: return Command::RemotePlayPause;
    case KEY_NEXTSONG: return Command::RemoteNext;
    case KEY_PREVIOUSSONG: return Command::RemotePrevious;
    default: return std::nullopt;
  }
}

void turnPoint(int& x, int& y, int width, int height, Rotation turn) {
  int fx = x, fy = y;
  switch (turn) {
    case Rotation::Right:
      x = fy;
      y = width - 1 - fx;
      break;
    case Rotation::UpsideDown:
      x = width - 1 - fx;
      y = height - 1 - fy;
      break;
    case Rotation::Left:
      x = height - 1 - fy;
      y = fx;
      break;
    default: break;
  }
}

void LibinputTranslation::translate(const LibinputRecord& record, const PanelSpace& space,
                                    uint64_t nowMs, std::vector<Event>& out) {
  switch (record.kind) {
    case LibinputRecord::Kind::Key: key(record, space, nowMs, out); break;
    case LibinputRecord::Kind::DeviceRemoved: deviceRemoved(record.device, out); break;
    default: touch(record, space, out); break;
  }
}

void LibinputTranslation::touch(const LibinputRecord& record, const PanelSpace& space,
                                std::vector<Event>& out) {
  bool ours = fingerDown_ && record.device == fingerDevice_ && record.slot == fingerSlot_;
  if (record.kind == LibinputRecord::Kind::TouchUp || record.kind == LibinputRecord::Kind::TouchCancel) {
    // libinput gives no position at the end: the finger left where it was.
    if (ours) endTouch(out, record.timeMs);
    return;
  }
  if (record.kind == LibinputRecord::Kind::TouchDown ? fingerDown_ || !space.enabled : !ours) return;
  int x = toPixel(record.x, space.width), y = toPixel(record.y, space.height);
  turnPoint(x, y, space.width, space.height, space.turn);
  int scale = std::max(space.scale, 1);
  lastX_ = x / scale;
  lastY_ = y / scale;
  PointerPhase phase = PointerPhase::Move;
  if (record.kind == LibinputRecord::Kind::TouchDown) {
    fingerDown_ = true;
    fingerDevice_ = record.device;
    fingerSlot_ = record.slot;
    phase = PointerPhase::Down;
  }
  out.emplace_back(std::in_place_type<PointerEvent>, PointerEvent{phase, lastX_, lastY_, record.timeMs});
}

void LibinputTranslation::endTouch(std::vector<Event>& out, std::optional<uint32_t> timeMs) {
  fingerDown_ = false;
  out.emplace_back(std::in_place_type<PointerEvent>,
                   PointerEvent{PointerPhase::Up, lastX_, lastY_, timeMs});
}

void LibinputTranslation::key(const LibinputRecord& record, const PanelSpace& space, uint64_t nowMs,
                              std::vector<Event>& out) {
  std::pair<uintptr_t, uint32_t> id{record.device, record.code};
  // The layout follows every key, modifiers and keys of no use included.
  const std::string typed = text_.key(record.code, record.pressed);
  if (!typed.empty() && space.enabled) out.emplace_back(std::in_place_type<TextEvent>, TextEvent{typed});
  if (isCtrl(record.code) || isShift(record.code)) {
    if (record.pressed)
      heldModifiers_.insert(id);
    else
      heldModifiers_.erase(id);
    return;
  }
  if (!record.pressed) {
    if (repeating_ == id) repeating_.reset();
    auto held = heldKeys_.find(id);
    if (held == heldKeys_.end()) return;
    Key key = held->second;
    heldKeys_.erase(held);
    out.emplace_back(std::in_place_type<KeyEvent>, KeyEvent{key, false});
    return;
  }
  if (!space.enabled) return;
  if (std::optional<Command> command = mediaCommandForLinuxCode(record.code)) {
    out.emplace_back(std::in_place_type<CommandEvent>, CommandEvent{*command, 0});
    return;
  }
  bool ctrl = false, shift = false;
  for (const auto& [device, code] : heldModifiers_) {
    ctrl = ctrl || isCtrl(code);
    shift = shift || isShift(code);
  }
  std::optional<Key> key = keyForLinuxCode(record.code, ctrl, shift);
  if (!key) return;
  heldKeys_[id] = *key;
  repeating_ = id;
  repeatAt_ = nowMs + KeyRepeatDelayMs;
  out.emplace_back(std::in_place_type<KeyEvent>, KeyEvent{*key, true});
}

void LibinputTranslation::deviceRemoved(uintptr_t device, std::vector<Event>& out) {
  // Whatever the device held ends, so that no press or repeat outlives it.
  if (fingerDown_ && fingerDevice_ == device) endTouch(out, std::nullopt);
  if (repeating_ && repeating_->first == device) repeating_.reset();
  for (auto it = heldKeys_.begin(); it != heldKeys_.end();) {
    if (it->first.first != device) {
      ++it;
      continue;
    }
    out.emplace_back(std::in_place_type<KeyEvent>, KeyEvent{it->second, false});
    it = heldKeys_.erase(it);
  }
  std::erase_if(heldModifiers_, [device](const auto& id) { return id.first == device; });
}

// The loop takes this as a deadline for its wait; a time already past makes it not wait at all.
std::optional<uint64_t> LibinputTranslation::nextRepeat() const {
  if (!repeating_) return std::nullopt;
  return repeatAt_;
}

void LibinputTranslation::repeatDue(uint64_t nowMs, std::vector<Event>& out) {
  if (!repeating_ || nowMs < repeatAt_) return;
  // at() finds its entry because repeating_ is set together with one in heldKeys_ and reset before
  // that entry is erased.
  out.emplace_back(std::in_place_type<KeyEvent>, KeyEvent{heldKeys_.at(*repeating_), true});
  // A late loop sends one repeat, not the ones it missed.
  repeatAt_ += KeyRepeatPeriodMs;
  // If 1000 was due and it is 1015, the next stays at 1040, keeping the beat; if it is already
  // 1100, the next is 1140.
  if (repeatAt_ <= nowMs) repeatAt_ = nowMs + KeyRepeatPeriodMs;
}

}  // namespace kiv
