// SPDX-License-Identifier: GPL-3.0-or-later
// KIV's own on-screen keyboard for the text search, shown where the system
// has none (a framebuffer panel, a kiosk, a bare X server). It lays its keys
// out in a band at the bottom of the screen, draws them into the frame and
// turns touches into typed input. Not to be confused with the scan for music
// on the storage, which the code also calls a search.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "graphics/font_library.h"
#include "graphics/surface.h"
#include "screens/keyboard_layouts.h"

namespace kiv {

struct KeyboardCanvas;
struct Skin;

// In pixels of the frame the keyboard is drawn into.
struct Point {
  int x = 0, y = 0;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
  Point centre() const { return {x + width / 2, y + height / 2}; }
};

struct KeyboardInput {
  enum class Kind { Text, Backspace, Enter, Hide };
  Kind kind = Kind::Text;
  std::string text;  // UTF-8, for Text
};

enum class KeyAction { Type, Backspace, Enter, Hide, Page };

struct KeyboardKey {
  KeyAction action = KeyAction::Type;
  std::string text;  // what Type types; the label of every key
  Rect rect;         // where it answers to touch; drawn a little inside
};

class OnScreenKeyboard {
 public:
  // How long a letter is held before its accented forms show.
  static constexpr uint32_t LongPressMs = 500;

  explicit OnScreenKeyboard(FontLibrary& fonts, const KeyboardLayout& layout = layoutFromEnvironment());

  // The bottom band of the screen the keyboard needs at a UI scale: rows of
  // at least a list row (28 units, about 7 mm) where the screen allows, else
  // as tall as fits under two list rows.
  Rect wanted(Rect screen, int scale) const;
  // Draws with the skin's keyboard pictures; what the skin lacks (all of
  // it with nullptr, as before the first call) is filled in plain colours.
  // The skin is read at every draw and must outlive its use.
  void useSkin(const Skin* skin);
  // Lays the keys out in the area; a touch in progress is dropped.
  void place(Rect area, int scale);
  // Into a frame in the coordinates place() was given; the long-press strip
  // may reach above the area.
  void draw(Surface& frame);
  // The same into a frame whose pixel (0, 0) is at origin, e.g. a band of
  // the size of bounds().
  void draw(Surface& frame, Point origin);
  // What draw() paints: the area, and the open strip above it.
  Rect bounds() const;

  // A key types on release, only if the finger is still on it; the returns
  // of press and move are always empty today (no key repeats).
  std::optional<KeyboardInput> press(Point p);
  std::optional<KeyboardInput> move(Point p);
  std::optional<KeyboardInput> release(Point p);
  // Opens the strip of accented forms once a letter has been held for
  // LongPressMs; the hold counts from the first tick after the press.
  void tick(uint32_t nowMs);
  // Forgets a touch in progress (the keyboard was hidden under the finger).
  void cancel();

  // Something visible changed since the last draw.
  bool repaintNeeded() const { return repaintNeeded_; }
  bool showingSymbols() const { return symbols_; }
  const KeyboardLayout& layout() const { return layout_; }
  const Rect& area() const { return area_; }
  const std::vector<KeyboardKey>& keys() const { return keys_; }
  // The long-press strip's choices, empty while it is closed.
  const std::vector<KeyboardKey>& strip() const { return strip_; }

 private:
  void layOutKeys();
  void openStrip(const KeyboardKey& key);
  const Surface& label(const std::string& text, int fontHeight, uint32_t back, uint32_t ink);
  const Surface& stretchedFace(uint32_t face, int width, int height);
  void drawFace(const KeyboardCanvas& frame, const Rect& cell, uint32_t face, const KeyboardKey& key);

  FontLibrary& fonts_;
  const Skin* skin_ = nullptr;
  KeyboardLayout layout_;
  Rect area_;
  int scale_ = 1;
  bool symbols_ = false;
  std::vector<KeyboardKey> keys_;
  std::vector<KeyboardKey> strip_;

  int pressed_ = -1;  // index into keys_, -1 when no key is held
  std::optional<uint32_t> pressedSince_;
  int choice_ = -1;  // index into strip_ under the finger
  bool repaintNeeded_ = true;

  std::map<std::string, Surface> labels_;  // by text, size, background and ink
  std::map<uint64_t, Surface> faces_;      // the skin's faces stretched, by face and size
};

}  // namespace kiv
