// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/onscreen_keyboard.h"

#include <algorithm>
#include <cmath>

#include "graphics/draw.h"
#include "graphics/pixel.h"
#include "graphics/skin.h"
#include "graphics/text.h"

namespace kiv {

namespace {

// Lays out a keyboard in a band of the screen, draws it and turns touches into typed input.
// place() fixes the area and scale and fills keys_; press, move, release and tick then look up
// those same rectangles, and tick may open strip_, the row of long-press choices. Drawing reads
// the two vectors with pressed_ and choice_, which are indices into them, so rebuilding the keys
// must first drop the touch. Visible changes raise repaintNeeded_ and draw() clears it. Rendered
// labels and stretched faces are cached until the skin or the placement changes.
constexpr int ListRowUnits = 28;  // about 7 mm at every scale
// A key's touch pitch: its face, one unit inside, is a list row tall.
constexpr int KeyPitchUnits = ListRowUnits + 2;
constexpr int KeyRows = 4;
constexpr int RowsKeptAbove = 2;  // list rows the keyboard always leaves free
constexpr int CornerUnits = 3;

// Widths in half keys: a letter is 2, the wide keys are wider.
constexpr int LetterHalves = 2;
constexpr int BackspaceHalves = 3;
constexpr int PageHalves = 3;
constexpr int HideHalves = 3;
constexpr int EnterHalves = 4;
// Ten letters' worth. The bottom row relies on it: 20 less 3, 3 and 4 leaves at least 10 half keys
// for the space bar.
constexpr int MinimumRowHalves = 20;

// pixel() is the form written into a frame, ref() the form the text renderer takes.
struct Colour {
  uint8_t r, g, b;
  uint16_t pixel() const { return rgb565(r, g, b); }
  uint32_t ref() const { return colourRef(r, g, b); }
};

constexpr Colour Band{28, 30, 34};
constexpr Colour LetterFace{84, 88, 96};
constexpr Colour FunctionFace{54, 57, 64};
constexpr Colour PressedFace{38, 112, 204};
constexpr Colour StripBand{16, 16, 18};
constexpr Colour StripFace{220, 222, 226};
constexpr Colour Ink{255, 255, 255};
constexpr Colour StripInk{20, 20, 24};

// The faces a key or strip choice is drawn with.
enum : uint32_t { LetterKey, FunctionKey, PressedKey, StripChoice };

// The face numbers double as frame indices into the skin's key picture (see stretchedFace), so
// reordering them would change which picture a key gets. StripChoice falls to the default.
Colour faceColour(uint32_t face) {
  switch (face) {
    case LetterKey: return LetterFace;
    case FunctionKey: return FunctionFace;
    case PressedKey: return PressedFace;
    default: return StripFace;
  }
}

const char* const BackspaceLabel = "⌫";
const char* const EnterLabel = "↵";
const char* const HideLabel = "▼";
const char* const SymbolsLabel = "?123";

}  // namespace

// A frame whose pixel (0, 0) lies at origin in the keyboard's coordinates.
struct KeyboardCanvas {
  // Declared outside the unnamed namespace because the class header forward-declares it for
  // drawFace.
  Surface& frame;
  Point origin;
};

namespace {

void fillRounded(const KeyboardCanvas& canvas, Rect box, int radius, uint16_t colour) {
  Surface& frame = canvas.frame;
  box.x -= canvas.origin.x;
  box.y -= canvas.origin.y;
  const int x0 = std::max(box.x, 0), x1 = std::min(box.right(), frame.width);
  // Held to half the shorter side, so that the corners of a small box cannot overlap.
  radius = std::min({radius, box.width / 2, box.height / 2});
  for (int y = std::max(box.y, 0); y < std::min(box.bottom(), frame.height); ++y) {
    // The distance to the nearer of the top and bottom edges, so one formula rounds all four
    // corners.
    const int edge = std::min(y - box.y, box.bottom() - 1 - y);
    int inset = 0;
    if (edge < radius) {
      // The half samples the middle of the pixel row. With radius 6 the outermost row has d = 5.5,
      // the root of 36 - 30.25 rounds to 2 and the inset is 4; by the sixth row it is 0.
      const double d = radius - edge - 0.5;
      inset = radius - static_cast<int>(std::lround(std::sqrt(radius * radius - d * d)));
    }
    uint16_t* row = frame.pixels.data() + static_cast<size_t>(y) * frame.width;
    std::fill(row + std::max(x0, box.x + inset), row + std::max(x0, std::min(x1, box.right() - inset)),
              colour);
  }
}

// The label's glyphs, centred in the box: its pixel (0, 0) is background.
void stampCentred(const KeyboardCanvas& canvas, const Surface& label, const Rect& box) {
  if (!label.hasPixels()) return;
  Surface& frame = canvas.frame;
  const int left = box.x - canvas.origin.x + (box.width - label.width) / 2;
  const int top = box.y - canvas.origin.y + (box.height - label.height) / 2;
  // Pixels that differ from this one are copied unblended, so the label has to be rendered on the
  // colour of the face it will lie on.
  const uint16_t back = label.pixels[0];
  for (int y = 0; y < label.height; ++y) {
    const int fy = top + y;
    if (fy < 0 || fy >= frame.height) continue;
    for (int x = 0; x < label.width; ++x) {
      const int fx = left + x;
      const uint16_t p = label.pixels[static_cast<size_t>(y) * label.width + x];
      if (fx >= 0 && fx < frame.width && p != back)
        frame.pixels[static_cast<size_t>(fy) * frame.width + fx] = p;
    }
  }
}

// The skin's picture of a frame of `frames` over the box as a nine-slice;
// where the skin lacks it, a fill in the colour.
void paintBox(const KeyboardCanvas& canvas, const Surface* picture, int frame, int frames,
              const Rect& box, int radius, uint16_t colour) {
  // A picture narrower than its number of frames would give frames of width 0, so it counts as
  // lacking.
  if (picture == nullptr || !picture->hasPixels() || picture->width < frames) {
    fillRounded(canvas, box, radius, colour);
    return;
  }
  const int width = picture->width / frames;
  blitNineSlice(canvas.frame, *picture, frame * width, 0, width, picture->height, keyboardEdge(*picture),
                box.x - canvas.origin.x, box.y - canvas.origin.y, box.width, box.height, BlitCopy,
                AlphaOpaque);
}

// A special key's frame in the skin's symbols, or -1 for a key labelled in text.
int symbolOf(KeyAction action) {
  // The numbers are the places of the symbols in the skin's picture, counted from the left.
  switch (action) {
    case KeyAction::Backspace: return 0;
    case KeyAction::Hide: return 1;
    case KeyAction::Enter: return 2;
    default: return -1;
  }
}

// The symbol centred in the box; false where the skin has none or it does
// not fit, and the key's glyph stands in.
bool stampSymbol(const KeyboardCanvas& canvas, const Surface& symbols, int index, const Rect& box) {
  if (index < 0 || !symbols.hasPixels()) return false;
  const int width = symbols.width / KeyboardSymbolCount, height = symbols.height;
  // Symbols are drawn at their own size, never shrunk. The width is 0 when the picture has fewer
  // columns than there are symbols.
  if (width == 0 || width > box.width || height > box.height) return false;
  blitNineSlice(canvas.frame, symbols, index * width, 0, width, height, 0,
                box.x - canvas.origin.x + (box.width - width) / 2,
                box.y - canvas.origin.y + (box.height - height) / 2, width, height, BlitCopy,
                AlphaOpaque);
  return true;
}

// Widens a 16-bit pixel to 8 bits a channel with the low bits left zero: white comes back as 248,
// 252, 248.
uint32_t colourRefOf(uint16_t pixel) {
  return colourRef(static_cast<uint8_t>((pixel >> 11) << 3),
                   static_cast<uint8_t>(((pixel >> 5) & 63) << 2),
                   static_cast<uint8_t>((pixel & 31) << 3));
}

Rect inside(const Rect& r, int by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

// The widest row of either page, in half keys.
int rowHalves(const KeyboardLayout& layout) {
  // Both pages are measured so that a key keeps its width when the page changes. The third row
  // also holds Backspace: nine letters there need 18 + 3 = 21 half keys and widen the whole grid
  // past the minimum.
  int halves = MinimumRowHalves;
  for (const auto* rows : {&layout.letters, &symbolRows()}) {
    for (int r = 0; r < 2; ++r)
      halves = std::max(halves, LetterHalves * static_cast<int>(splitCharacters((*rows)[r]).size()));
    halves = std::max(
        halves, LetterHalves * static_cast<int>(splitCharacters((*rows)[2]).size()) + BackspaceHalves);
  }
  return halves;
}

// The key under p, or -1.
int keyAt(const std::vector<KeyboardKey>& keys, Point p) {
  // Rectangles leave out their right and bottom edges, so a point on the border of two neighbours
  // belongs to just one of them.
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].rect.contains(p)) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Keeps a reference to the fonts, which must outlive the keyboard, but its own copy of the layout.
// There are no keys until place() is called, so touches before that do nothing.
OnScreenKeyboard::OnScreenKeyboard(FontLibrary& fonts, const KeyboardLayout& layout)
    : fonts_(fonts), layout_(layout) {}

Rect OnScreenKeyboard::wanted(Rect screen, int scale) const {
  // At scale 2 the keys want 4 * 30 * 2 = 240 pixels. A screen 480 high leaves 368 under the two
  // free rows and grants them; one 320 high leaves 208, and the keyboard shrinks to that. A
  // negative remainder becomes 0, which keeps the clamp's bounds in order.
  const int most = screen.height - RowsKeptAbove * ListRowUnits * scale;
  const int height = std::clamp(KeyRows * KeyPitchUnits * scale, 0, std::max(most, 0));
  return {screen.x, screen.bottom() - height, screen.width, height};
}

// faces_ is keyed by face and size alone, so without the clearing a picture stretched from the
// former skin would be found again.
void OnScreenKeyboard::useSkin(const Skin* skin) {
  skin_ = skin;
  labels_.clear();
  faces_.clear();
  repaintNeeded_ = true;
}

void OnScreenKeyboard::place(Rect area, int scale) {
  area_ = {area.x, area.y, std::max(area.width, 0), std::max(area.height, 0)};
  scale_ = std::max(scale, 1);
  labels_.clear();
  faces_.clear();
  layOutKeys();
}

void OnScreenKeyboard::layOutKeys() {
  // Comes before the keys are cleared: pressed_ would otherwise index a different key, or none, in
  // the new list.
  cancel();
  keys_.clear();
  const int halves = rowHalves(layout_);
  // Edges are computed from the whole area and a key's size is the difference of two edges, so
  // rounding leaves no gaps. In an area 321 wide with 20 half keys, the letter at 16 spans 256 to
  // 288 and the one at 18 spans 288 to 321, one pixel wider.
  auto xAt = [&](int half) { return area_.x + half * area_.width / halves; };
  auto yAt = [&](int row) { return area_.y + row * area_.height / KeyRows; };
  auto add = [&](int row, int fromHalf, int widthHalves, KeyAction action, std::string text) {
    const int x = xAt(fromHalf), y = yAt(row);
    keys_.push_back(
        {action, std::move(text), {x, y, xAt(fromHalf + widthHalves) - x, yAt(row + 1) - y}});
  };
  const auto& rows = symbols_ ? symbolRows() : layout_.letters;
  for (int r = 0; r < 3; ++r) {
    const std::vector<std::string> letters = splitCharacters(rows[r]);
    const int used = LetterHalves * static_cast<int>(letters.size());
    // Centres a short row: nine letters use 18 of 20 half keys and start at 1.
    int at = (halves - used) / 2;
    int backspace = 0;
    if (r == 2) {
      // Backspace takes the right half of what the letters leave, at least its own width.
      const int spare = halves - used;
      // Seven letters in 20 half keys leave 6: Backspace gets 3 and the letters start at 3. Nine
      // letters in 21 leave 3, half of which would be too narrow, so Backspace takes all 3 and the
      // letters start at 0. rowHalves reserved that room, so the start is never negative.
      backspace = std::max(BackspaceHalves, spare - spare / 2);
      at = spare - backspace;
    }
    for (const std::string& letter : letters) {
      add(r, at, LetterHalves, KeyAction::Type, letter);
      at += LetterHalves;
    }
    if (r == 2) add(r, at, backspace, KeyAction::Backspace, BackspaceLabel);
  }
  const int space = halves - PageHalves - HideHalves - EnterHalves;
  // The label names the page the key leads to, not the one showing.
  add(3, 0, PageHalves, KeyAction::Page, symbols_ ? std::string(layout_.lettersKey) : SymbolsLabel);
  add(3, PageHalves, HideHalves, KeyAction::Hide, HideLabel);
  add(3, PageHalves + HideHalves, space, KeyAction::Type, " ");
  add(3, halves - EnterHalves, EnterHalves, KeyAction::Enter, EnterLabel);
  repaintNeeded_ = true;
}

void OnScreenKeyboard::cancel() {
  // Tested before the fields are reset, so that cancelling an idle keyboard causes no repaint.
  if (pressed_ >= 0 || !strip_.empty()) repaintNeeded_ = true;
  pressed_ = -1;
  pressedSince_.reset();
  strip_.clear();
  choice_ = -1;
}

std::optional<KeyboardInput> OnScreenKeyboard::press(Point p) {
  // Drops whatever an earlier press without a release left behind. A press beside the keys leaves
  // pressed_ at -1, and move, release and tick then ignore that touch.
  cancel();
  pressed_ = keyAt(keys_, p);
  if (pressed_ >= 0) repaintNeeded_ = true;
  return std::nullopt;
}

std::optional<KeyboardInput> OnScreenKeyboard::move(Point p) {
  if (pressed_ < 0) return std::nullopt;
  // Once the strip is open the finger may leave its key and only moves the highlighted choice.
  // Before that, sliding off the key ends the touch, and sliding back does not revive it.
  if (!strip_.empty()) {
    const int choice = keyAt(strip_, p);
    if (choice != choice_) repaintNeeded_ = true;
    choice_ = choice;
  } else if (!keys_[pressed_].rect.contains(p)) {
    cancel();
  }
  return std::nullopt;
}

std::optional<KeyboardInput> OnScreenKeyboard::release(Point p) {
  if (pressed_ < 0) return std::nullopt;
  // A copy, because cancel() resets pressed_ and the Page key rebuilds keys_.
  const KeyboardKey key = keys_[pressed_];
  std::optional<KeyboardInput> input;
  if (!strip_.empty()) {
    // Let go on the key itself under the strip: the plain letter.
    const int choice = keyAt(strip_, p);
    if (choice >= 0)
      input = KeyboardInput{KeyboardInput::Kind::Text, strip_[choice].text};
    else if (key.rect.contains(p))
      input = KeyboardInput{KeyboardInput::Kind::Text, key.text};
    // Must follow the lookup, since the chosen text lives in strip_, which this empties. A release
    // on neither a choice nor the key types nothing.
    cancel();
    return input;
  }
  cancel();
  // Catches a finger that left the key without a move being reported.
  if (!key.rect.contains(p)) return std::nullopt;
  switch (key.action) {
    case KeyAction::Type: return KeyboardInput{KeyboardInput::Kind::Text, key.text};
    case KeyAction::Backspace: return KeyboardInput{KeyboardInput::Kind::Backspace, {}};
    case KeyAction::Enter: return KeyboardInput{KeyboardInput::Kind::Enter, {}};
    case KeyAction::Hide: return KeyboardInput{KeyboardInput::Kind::Hide, {}};
    case KeyAction::Page:
      // The page change is handled here and yields no input for the caller.
      symbols_ = !symbols_;
      layOutKeys();
      return std::nullopt;
  }
  return std::nullopt;
}

void OnScreenKeyboard::tick(uint32_t nowMs) {
  if (pressed_ < 0 || !strip_.empty() || keys_[pressed_].action != KeyAction::Type) return;
  if (!pressedSince_) {
    pressedSince_ = nowMs;
    return;
  }
  // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
  // 0x100 is 512. A key without choices opens nothing and is tried again at each tick.
  if (nowMs - *pressedSince_ >= LongPressMs) openStrip(keys_[pressed_]);
}

void OnScreenKeyboard::openStrip(const KeyboardKey& key) {
  const std::vector<std::string> choices = longPressChoices(key.text);
  if (choices.size() < 2) return;
  const int count = static_cast<int>(choices.size());
  // Choices are as wide as the key unless they would overflow the area: 12 of them in an area 320
  // wide get 26 pixels each instead of 32, 312 in all. The total therefore never exceeds the area,
  // and the clamp below, which pushes the strip inwards at the sides, has valid bounds.
  const int width = std::min(key.rect.width, area_.width / count), height = key.rect.height;
  const int total = width * count;
  const int left = std::clamp(key.rect.centre().x - total / 2, area_.x, area_.right() - total);
  // Kept on the screen: without room above the key, the strip moves down over it.
  const int top = std::max(key.rect.y - height, 0);
  for (int i = 0; i < count; ++i)
    strip_.push_back({KeyAction::Type, choices[i], {left + i * width, top, width, height}});
  // Nothing is chosen until the finger moves, so letting go at once on the key still types the
  // plain letter.
  choice_ = -1;
  repaintNeeded_ = true;
}

const Surface& OnScreenKeyboard::label(const std::string& text, int fontHeight, uint32_t back,
                                       uint32_t ink) {
  // Newlines keep the parts of the cache key apart, so that the digits of two neighbouring numbers
  // cannot run together. The reference returned stays valid as labels are added, until the cache
  // is cleared.
  Surface& s = labels_[text + '\n' + std::to_string(fontHeight) + '\n' + std::to_string(back) + '\n' +
                       std::to_string(ink)];
  if (!s.hasPixels()) renderText(s, fonts_, fontHeight, 400, ink, text, TextSingleLine, 0, 0, 0, back);
  return s;
}

// Stretched once: the faces are drawn every frame in a handful of sizes.
const Surface& OnScreenKeyboard::stretchedFace(uint32_t face, int width, int height) {
  Surface& s =
      faces_[uint64_t{face} << 48 | uint64_t(std::max(width, 0)) << 24 | uint64_t(std::max(height, 0))];
  // Needs a skin whose key picture holds every face; drawFace checks that before calling.
  const Surface& faces = skin_->keyboardKeys;
  const int frameWidth = faces.width / KeyboardKeyFaces;
  if (!s.hasPixels())
    stretchNineSlice(s, faces, static_cast<int>(face) * frameWidth, 0, frameWidth, faces.height,
                     keyboardEdge(faces), width, height);
  return s;
}

void OnScreenKeyboard::drawFace(const KeyboardCanvas& frame, const Rect& cell, uint32_t face,
                                const KeyboardKey& key) {
  // One unit is left free on each side, so neighbouring faces stand two units apart while their
  // touch areas meet.
  const Rect inner = inside(cell, scale_);
  const Surface* faces = skin_ != nullptr ? &skin_->keyboardKeys : nullptr;
  if (faces != nullptr && faces->hasPixels() && faces->width >= KeyboardKeyFaces) {
    const Surface& stretched = stretchedFace(face, inner.width, inner.height);
    blitNineSlice(frame.frame, stretched, 0, 0, stretched.width, stretched.height, 0,
                  inner.x - frame.origin.x, inner.y - frame.origin.y, stretched.width, stretched.height,
                  BlitCopy, AlphaOpaque);
  } else {
    fillRounded(frame, inner, CornerUnits * scale_, faceColour(face).pixel());
  }
  if (skin_ != nullptr && stampSymbol(frame, skin_->keyboardSymbols, symbolOf(key.action), inner))
    return;
  // The label is rendered on the colour of the face's middle.
  uint16_t back = faceColour(face).pixel();
  if (faces != nullptr && faces->hasPixels() && faces->width >= KeyboardKeyFaces) {
    // Takes the middle pixel of this face's frame, because stampCentred copies the glyphs without
    // blending them.
    const int width = faces->width / KeyboardKeyFaces;
    back =
        faces->pixels[static_cast<size_t>(faces->height / 2) * faces->width + face * width + width / 2];
  }
  const uint32_t ink = face == StripChoice ? StripInk.ref() : Ink.ref();
  // A glyph is about three fifths as wide as it is tall.
  const bool letter = key.action == KeyAction::Type;
  // At least 1, as it divides below. For "?123" on a face 45 wide and 56 high the limits are 28 by
  // height, 36 by width and 45 * 5 / 12 = 18 by length, so the font is 18 high.
  const int characters = std::max(static_cast<int>(splitCharacters(key.text).size()), 1);
  const int fontHeight = std::max(1, std::min({inner.height * (letter ? 6 : 5) / 10, inner.width * 4 / 5,
                                               inner.width * 5 / (3 * characters)}));
  stampCentred(frame, label(key.text, fontHeight, colourRefOf(back), ink), inner);
}

Rect OnScreenKeyboard::bounds() const {
  if (strip_.empty()) return area_;
  // The first choice speaks for the whole strip, as all of them share one top. A strip opened from
  // a lower row lies within the area and adds nothing.
  const int top = std::min(area_.y, strip_.front().rect.y);
  return {area_.x, top, area_.width, area_.bottom() - top};
}

void OnScreenKeyboard::draw(Surface& target) { draw(target, {0, 0}); }

void OnScreenKeyboard::draw(Surface& target, Point origin) {
  // Cleared even when there is nothing to draw, so a frame without pixels also uses up the
  // request.
  repaintNeeded_ = false;
  if (!target.hasPixels() || keys_.empty()) return;
  const KeyboardCanvas frame{target, origin};
  paintBox(frame, skin_ != nullptr ? &skin_->keyboardBand : nullptr, 0, 1, area_, 0, Band.pixel());
  for (size_t i = 0; i < keys_.size(); ++i) {
    const KeyboardKey& key = keys_[i];
    // pressed_ stays set while the strip is open, so the held key remains highlighted under it.
    const uint32_t face = static_cast<int>(i) == pressed_ ? PressedKey
                          : key.action == KeyAction::Type ? LetterKey
                                                          : FunctionKey;
    drawFace(frame, key.rect, face, key);
  }
  if (strip_.empty()) return;
  // The strip is painted last because it may cover keys of the row above the held one.
  const Rect& first = strip_.front().rect;
  paintBox(frame, skin_ != nullptr ? &skin_->keyboardStrip : nullptr, 0, 1,
           {first.x, first.y, strip_.back().rect.right() - first.x, first.height}, CornerUnits * scale_,
           StripBand.pixel());
  // choice_ is -1 while the finger is on none of the choices, and then none is highlighted.
  for (size_t i = 0; i < strip_.size(); ++i)
    drawFace(frame, strip_[i].rect, static_cast<int>(i) == choice_ ? PressedKey : StripChoice,
             strip_[i]);
}

}  // namespace kiv
