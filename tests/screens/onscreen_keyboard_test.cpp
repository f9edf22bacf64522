// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "graphics/display.h"
#include "graphics/skin.h"
#include "screens/golden_picture.h"
#include "screens/onscreen_keyboard.h"

namespace kiv {
namespace {

// Exercises the on-screen keyboard without the rest of the program: a test places it in an area,
// then feeds it presses, moves, ticks and releases and checks what it types or paints. A press
// carries no time; the first tick after it starts the long-press clock, so the helpers below tick
// once before letting time pass. Typed input comes out of the release. The font library is shared
// by the tests and built on first use.
FontLibrary& sharedFonts() {
  static FontLibrary fonts;
  return fonts;
}

// The default skin of a scale, as the program finds it.
void loadDefaultSkin(Skin& skin, int width, int height, int scale) {
  // The display is left at its defaults here; the picture test passes its own, with a back buffer,
  // to the comparison instead.
  Display display;
  SkinRequest request;
  request.folder = findSkinFolder("", scale, {KIV_SOURCE_DIR});
  request.uiScale = scale;
  request.screenWidth = width;
  request.screenHeight = height;
  loadSkin(skin, request, display, sharedFonts());
  // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // as well.
  ASSERT_TRUE(skin.keyboardKeys.hasPixels()) << request.folder;
}

// Right and bottom edges are exclusive: cells that merely share an edge, such as x 0 to 10 and x
// 10 to 20, do not overlap.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Shared edges count as inside, so a key may reach the very border of its area.
bool within(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

// The key that types text, on the current page.
const KeyboardKey& keyFor(const OnScreenKeyboard& keyboard, KeyAction action,
                          const std::string& text = {}) {
  for (const KeyboardKey& key : keyboard.keys())
    if (key.action == action && (action != KeyAction::Type || key.text == text)) return key;
  // The function returns a reference and must name some key; the recorded failure marks the test,
  // and the first key lets it run on.
  ADD_FAILURE() << "no key for " << text;
  return keyboard.keys().front();
}

// Holds the key down past the long press; the strip is then open.
void hold(OnScreenKeyboard& keyboard, const KeyboardKey& key, uint32_t from = 1000) {
  // The first tick sets the start of the hold and the second lies exactly one long press later.
  // The finger stays down, so the caller has to release or cancel.
  keyboard.press(key.rect.centre());
  keyboard.tick(from);
  keyboard.tick(from + OnScreenKeyboard::LongPressMs);
}

// Half a long press passes between the two ticks, so the strip stays shut. The result is empty
// where the touch types nothing, as on the page key or outside the keys.
std::optional<KeyboardInput> tap(OnScreenKeyboard& keyboard, Point p) {
  keyboard.press(p);
  keyboard.tick(0);
  keyboard.tick(OnScreenKeyboard::LongPressMs / 2);
  return keyboard.release(p);
}

// Layouts are looked up by locale, so a name is found by trying locales that lead to different
// ones. A new name in the suite below needs its locale in this list.
const KeyboardLayout& layoutNamed(std::string_view name) {
  for (const char* locale : {"en", "de", "fr", "es", "sv", "el", "ru", "uk"})
    if (layoutForLocale(locale).name == name) return layoutForLocale(locale);
  ADD_FAILURE() << name;
  return layoutForLocale("C");
}

using Shape = std::tuple<int, int, int>;  // width, height, UI scale

class KeyboardShapes : public ::testing::TestWithParam<std::tuple<Shape, const char*>> {};

TEST_P(KeyboardShapes, EveryKeyAndChoiceAnswersAtItsCentreAndNoneOverlaps) {
  const auto [shape, layoutName] = GetParam();
  const auto [width, height, scale] = shape;
  const Rect screen{0, 0, width, height};
  OnScreenKeyboard keyboard(sharedFonts(), layoutNamed(layoutName));
  const Rect area = keyboard.wanted(screen, scale);
  ASSERT_TRUE(within(area, screen));
  EXPECT_EQ(area.bottom(), height);
  EXPECT_EQ(area.width, width);
  // At scale 2 this keeps the top 2 * 28 * 2 = 112 pixels free of the keyboard.
  EXPECT_GE(area.y, 2 * 28 * scale) << "two list rows stay free above";
  keyboard.place(area, scale);
  // Keys are a list row tall wherever the screen has the room.
  const bool roomy = height - 2 * 28 * scale >= 4 * 30 * scale;

  for (bool symbols : {false, true}) {
    // The first round already shows the letters, so the page key is tapped only for the second.
    if (keyboard.showingSymbols() != symbols)
      tap(keyboard, keyFor(keyboard, KeyAction::Page).rect.centre());
    ASSERT_EQ(keyboard.showingSymbols(), symbols);
    // A copy, since the taps and holds below work the keyboard while the loop walks the keys.
    const std::vector<KeyboardKey> keys = keyboard.keys();
    // Every label stays on its face: the gap along each cell's left and
    // top edge keeps the band's colour.
    Surface frame;
    ASSERT_TRUE(sizeSurface(frame, width, height));
    keyboard.draw(frame);
    // The area's top left corner is gap, not key face, and so gives the band's colour to compare
    // with.
    const uint16_t band = frame.pixels[area.y * width + area.x];
    for (const KeyboardKey& key : keys) {
      for (int y = key.rect.y; y < key.rect.bottom(); ++y)
        ASSERT_EQ(frame.pixels[y * width + key.rect.x], band) << key.text << " at y " << y;
      for (int x = key.rect.x; x < key.rect.right(); ++x)
        ASSERT_EQ(frame.pixels[key.rect.y * width + x], band) << key.text << " at x " << x;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      const KeyboardKey& key = keys[i];
      SCOPED_TRACE(key.text);
      EXPECT_TRUE(within(key.rect, area));
      if (roomy) {
        EXPECT_GE(key.rect.height, 28 * scale);
      }
      for (size_t j = i + 1; j < keys.size(); ++j)
        EXPECT_FALSE(overlap(key.rect, keys[j].rect)) << keys[j].text;
      // The page key would switch the page under the loop, and its tap returns no input.
      if (key.action == KeyAction::Page) continue;
      const std::optional<KeyboardInput> typed = tap(keyboard, key.rect.centre());
      ASSERT_TRUE(typed.has_value());
      if (key.action == KeyAction::Type) {
        EXPECT_EQ(typed->text, key.text);
      }

      if (key.action != KeyAction::Type) continue;
      hold(keyboard, key);
      const std::vector<KeyboardKey> strip = keyboard.strip();
      // A key with a single choice has nothing to offer, so no strip is expected for it.
      EXPECT_EQ(strip.size(),
                longPressChoices(key.text).size() > 1 ? longPressChoices(key.text).size() : 0u);
      for (size_t c = 0; c < strip.size(); ++c) {
        EXPECT_GE(strip[c].rect.x, area.x);
        EXPECT_LE(strip[c].rect.right(), area.right());
        // The strip may rise above the keyboard's area, so its top is held only to the screen,
        // while its sides must stay within the area.
        EXPECT_GE(strip[c].rect.y, 0);
        EXPECT_GT(strip[c].rect.width, 0);
        for (size_t d = c + 1; d < strip.size(); ++d)
          EXPECT_FALSE(overlap(strip[c].rect, strip[d].rect));
      }
      // Ends the hold that opened the strip; each choice below then needs a hold of its own,
      // because a release closes the strip.
      keyboard.release(key.rect.centre());
      for (const KeyboardKey& choice : strip) {
        hold(keyboard, key);
        keyboard.move(choice.rect.centre());
        const std::optional<KeyboardInput> accented = keyboard.release(choice.rect.centre());
        ASSERT_TRUE(accented.has_value());
        EXPECT_EQ(accented->text, choice.text);
      }
    }
  }
}

// Six screen sizes at scales 1 to 4 make 24 shapes, among them ones far too small for their scale,
// such as 240 x 320 at 4, where keys must shrink but still not overlap.
const Shape Shapes[] = {{240, 320, 1},  {480, 640, 1},  {480, 320, 1},  {800, 480, 1}, {1024, 600, 1},
                        {720, 1440, 1}, {240, 320, 2},  {480, 640, 2},  {480, 320, 2}, {800, 480, 2},
                        {1024, 600, 2}, {720, 1440, 2}, {240, 320, 3},  {480, 640, 3}, {480, 320, 3},
                        {800, 480, 3},  {1024, 600, 3}, {720, 1440, 3}, {240, 320, 4}, {480, 640, 4},
                        {480, 320, 4},  {800, 480, 4},  {1024, 600, 4}, {720, 1440, 4}};

// With five layouts the 24 shapes give 120 runs. The names must be ones that layoutNamed can find.
INSTANTIATE_TEST_SUITE_P(Screens, KeyboardShapes,
                         ::testing::Combine(::testing::ValuesIn(Shapes),
                                            ::testing::Values("qwerty", "qwertz", "azerty", "greek",
                                                              "ukrainian")));

// The country can override the language: fr_CA gets qwerty and fr_CH qwertz, though fr_FR is
// azerty. Encoding and modifier, as in fr_BE@euro, do not matter, and an unlisted language falls
// back to qwerty.
TEST(KeyboardLayouts, TheLocaleChoosesTheLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "qwerty"},
      {"en_GB", "qwerty"},
      {"C", "qwerty"},
      {"POSIX", "qwerty"},
      {"", "qwerty"},
      {"ja_JP.UTF-8", "qwerty"},
      {"de_DE.UTF-8", "qwertz"},
      {"de_AT", "qwertz"},
      {"de_CH.UTF-8", "qwertz"},
      {"fr_FR.UTF-8", "azerty"},
      {"fr_BE@euro", "azerty"},
      {"fr_CA.UTF-8", "qwerty"},
      {"fr_CH", "qwertz"},
      {"es_ES.UTF-8", "spanish"},
      {"sv_SE", "nordic"},
      {"fi_FI", "nordic"},
      {"el_GR.UTF-8", "greek"},
      {"ru_RU.UTF-8", "russian"},
      {"uk_UA", "ukrainian"},
      {"de", "qwertz"},
  };
  for (const auto& [locale, layout] : cases) EXPECT_EQ(layoutForLocale(locale).name, layout) << locale;
}

// Puts the three locale variables back when the test ends, so the machine's own settings neither
// steer the test nor are lost to later ones.
class Environment {
 public:
  Environment() {
    // Values are copied into strings because a later setenv may invalidate what getenv returned.
    // Unset variables are not recorded.
    for (const char* name : Names)
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
  }
  ~Environment() {
    // Everything is unset first, so a variable that was absent before the test is absent again
    // afterwards.
    for (const char* name : Names) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  void set(const char* all, const char* messages, const char* lang) {
    const char* values[] = {all, messages, lang};
    // A null pointer removes the variable, while an empty string sets it to empty; the test below
    // needs both.
    for (int i = 0; i < 3; ++i) values[i] ? setenv(Names[i], values[i], 1) : unsetenv(Names[i]);
  }

 private:
  static constexpr const char* Names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(KeyboardLayouts, LcAllWinsThenLcMessagesThenLang) {
  Environment environment;
  environment.set("fr_FR.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8");
  EXPECT_EQ(layoutFromEnvironment().name, "azerty");
  // An empty LC_ALL counts as not set, so LC_MESSAGES decides.
  environment.set("", "de_DE.UTF-8", "ru_RU.UTF-8");
  EXPECT_EQ(layoutFromEnvironment().name, "qwertz");
  environment.set(nullptr, nullptr, "ru_RU.UTF-8");
  EXPECT_EQ(layoutFromEnvironment().name, "russian");
  environment.set(nullptr, nullptr, nullptr);
  EXPECT_EQ(layoutFromEnvironment().name, "qwerty");
}

// Looks through the letter page and the symbol page and the long-press choices of every key on
// them. The symbol rows are common to all layouts.
bool reachable(const KeyboardLayout& layout, const std::string& character) {
  for (const auto* rows : {&layout.letters, &symbolRows()})
    for (std::string_view row : *rows)
      for (const std::string& key : splitCharacters(row))
        for (const std::string& choice : longPressChoices(key))
          if (choice == character) return true;
  return false;
}

// Handles one and two byte sequences only, so cp must be below 0x800. For é, 0xE9, the top bits
// give 0xC0 | 3 = 0xC3 and the low six give 0x80 | 0x29 = 0xA9.
std::string utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The small letter of a Latin-1 or Latin Extended-A code point.
uint32_t smallLetter(uint32_t cp) {
  // In Latin-1 the small letters lie 0x20 higher: É 0xC9 becomes é 0xE9. The range also holds the
  // multiplication sign 0xD7, which the caller leaves out.
  if (cp >= 0xC0 && cp <= 0xDE) return cp + 0x20;
  // Ÿ is the exception whose small letter lies back in Latin-1.
  if (cp == 0x178) return 0xFF;
  // Capital and small letter are neighbours here, but which of them is even changes between
  // ranges: Š 0x160 goes to 0x161, Ł 0x141 to 0x142. Code points outside the pairs, such as 0x138
  // and 0x149, stay as they are.
  const bool evenCapitals = (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
  const bool oddCapitals = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
  if ((evenCapitals && cp % 2 == 0) || (oddCapitals && cp % 2 == 1)) return cp + 1;
  return cp;
}

// Capitals are checked through their small letters, so a pair is looked up twice under two code
// points; the failure message names the one from the loop.
TEST(KeyboardLayouts, EveryLatinLetterATitleMayNeedIsWithinALongPress) {
  for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
    for (uint32_t cp = 0xC0; cp <= 0x17F; ++cp) {
      if (cp == 0xD7 || cp == 0xF7) continue;  // the multiplication and division signs
      EXPECT_TRUE(reachable(layoutForLocale(locale), utf8(smallLetter(cp))))
          << locale << " U+" << std::hex << cp;
    }
  }
  for (const char* character : {"ά", "έ", "ή", "ί", "ϊ", "ΐ", "ό", "ύ", "ϋ", "ΰ", "ώ"})
    EXPECT_TRUE(reachable(layoutForLocale("el_GR"), character)) << character;
  for (const char* character : {"ё", "ъ", "і", "ї", "є", "ў", "ґ"})
    EXPECT_TRUE(reachable(layoutForLocale("ru_RU"), character)) << character;
}

// A French keyboard at scale 2, where a and z are neighbours. SetUp places it first, since without
// an area the keys have no positions to tap.
class KeyboardTyping : public ::testing::Test {
 protected:
  void SetUp() override { keyboard.place(keyboard.wanted({0, 0, 480, 640}, 2), 2); }
  const KeyboardKey& letter(const char* text) { return keyFor(keyboard, KeyAction::Type, text); }
  OnScreenKeyboard keyboard{sharedFonts(), layoutForLocale("fr_FR")};
};

TEST_F(KeyboardTyping, AWordWithAnAccentThroughALongPress) {
  std::string typed;
  for (const char* c : {"c", "a", "f"}) typed += tap(keyboard, letter(c).rect.centre()).value().text;
  const KeyboardKey& e = letter("e");
  keyboard.press(e.rect.centre());
  // The clock may start anywhere: only the time since this first tick counts, so one millisecond
  // short of LongPressMs must still show no strip.
  keyboard.tick(20'000);
  keyboard.tick(20'000 + OnScreenKeyboard::LongPressMs - 1);
  EXPECT_TRUE(keyboard.strip().empty()) << "not yet a long press";
  keyboard.tick(20'000 + OnScreenKeyboard::LongPressMs);
  ASSERT_FALSE(keyboard.strip().empty());
  const KeyboardKey* acute = nullptr;
  for (const KeyboardKey& choice : keyboard.strip())
    if (choice.text == "é") acute = &choice;
  ASSERT_NE(acute, nullptr);
  // The point is taken while the strip is open, because the release closes it and acute must not
  // be used after that.
  const Point on = acute->rect.centre();
  // Moving onto a choice only selects it; the text comes with the release.
  EXPECT_FALSE(keyboard.move(on).has_value());
  typed += keyboard.release(on).value().text;
  EXPECT_EQ(typed, "café");
  EXPECT_TRUE(keyboard.strip().empty());
}

// Three ways to type nothing: sliding off before the strip opens, letting go away from an open
// strip, and touching outside the keys.
TEST_F(KeyboardTyping, LettingGoOffTheKeyOrTheStripTypesNothing) {
  const KeyboardKey& a = letter("a");
  const KeyboardKey& z = letter("z");
  // Slid onto a neighbour: cancelled, and coming back does not revive it.
  keyboard.press(a.rect.centre());
  // The finger leaves the key before any tick, so no long press is running and the slide alone
  // cancels the press.
  keyboard.move(z.rect.centre());
  keyboard.move(a.rect.centre());
  EXPECT_FALSE(keyboard.release(a.rect.centre()).has_value());

  // The strip is open: let go on the key itself types the plain letter,
  // anywhere else nothing.
  hold(keyboard, a);
  EXPECT_EQ(keyboard.release(a.rect.centre()).value().text, "a");
  hold(keyboard, a);
  keyboard.move(z.rect.centre());
  EXPECT_FALSE(keyboard.release(z.rect.centre()).has_value());

  // A touch outside every key does nothing, and the next one still types.
  EXPECT_FALSE(tap(keyboard, {keyboard.area().x, keyboard.area().y - 5}).has_value());
  EXPECT_EQ(tap(keyboard, z.rect.centre()).value().text, "z");
}

TEST_F(KeyboardTyping, TheFunctionKeysAndThePageOfDigits) {
  using Kind = KeyboardInput::Kind;
  EXPECT_EQ(tap(keyboard, keyFor(keyboard, KeyAction::Backspace).rect.centre())->kind, Kind::Backspace);
  EXPECT_EQ(tap(keyboard, keyFor(keyboard, KeyAction::Enter).rect.centre())->kind, Kind::Enter);
  EXPECT_EQ(tap(keyboard, keyFor(keyboard, KeyAction::Hide).rect.centre())->kind, Kind::Hide);
  EXPECT_EQ(tap(keyboard, keyFor(keyboard, KeyAction::Type, " ").rect.centre())->text, " ");
  // The page key works inside the keyboard and hands no input to the caller.
  EXPECT_FALSE(tap(keyboard, keyFor(keyboard, KeyAction::Page).rect.centre()).has_value());
  ASSERT_TRUE(keyboard.showingSymbols());
  EXPECT_EQ(tap(keyboard, keyFor(keyboard, KeyAction::Type, "7").rect.centre())->text, "7");
  tap(keyboard, keyFor(keyboard, KeyAction::Page).rect.centre());
  EXPECT_FALSE(keyboard.showingSymbols());
}

TEST_F(KeyboardTyping, ThePressedKeyAndTheStripAskForARepaint) {
  Surface frame;
  ASSERT_TRUE(sizeSurface(frame, 480, 640));
  keyboard.draw(frame);
  // Drawing clears the request, so each later one can be traced to the step before it.
  EXPECT_FALSE(keyboard.repaintNeeded());
  keyboard.press(letter("a").rect.centre());
  EXPECT_TRUE(keyboard.repaintNeeded());
  keyboard.draw(frame);
  // This tick only starts the long-press clock and changes nothing visible; the one at LongPressMs
  // opens the strip and asks for a repaint.
  keyboard.tick(0);
  EXPECT_FALSE(keyboard.repaintNeeded());
  keyboard.tick(OnScreenKeyboard::LongPressMs);
  EXPECT_TRUE(keyboard.repaintNeeded());
}

TEST_F(KeyboardTyping, ABandOfItsBoundsGetsTheSamePixelsAsTheWholeFrame) {
  Skin skin;
  ASSERT_NO_FATAL_FAILURE(loadDefaultSkin(skin, 480, 640, 2));
  // Both ways of painting are tried: plain fills without a skin, and the skin's pictures. The
  // casts give the two pointers one type for the list.
  for (const Skin* drawnWith : {static_cast<const Skin*>(nullptr), static_cast<const Skin*>(&skin)}) {
    SCOPED_TRACE(drawnWith ? "skin" : "fills");
    keyboard.useSkin(drawnWith);
    hold(keyboard, letter("e"));
    // With the strip open the bounds reach above the keyboard's own area, from the strip's top to
    // the area's bottom.
    const Rect bounds = keyboard.bounds();
    EXPECT_EQ(bounds.y, keyboard.strip().front().rect.y);
    EXPECT_EQ(bounds.bottom(), keyboard.area().bottom());
    Surface whole, band;
    ASSERT_TRUE(sizeSurface(whole, 480, 640));
    ASSERT_TRUE(sizeSurface(band, bounds.width, bounds.height));
    // Both surfaces start with the same marker colour, so pixels the keyboard leaves alone match
    // too, and paint outside the bounds can be told from background.
    std::fill(whole.pixels.begin(), whole.pixels.end(), 0x1234);
    std::fill(band.pixels.begin(), band.pixels.end(), 0x1234);
    keyboard.draw(whole);
    // The second argument is the frame position of the band's top left pixel: band pixel (0, 0)
    // stands for (bounds.x, bounds.y).
    keyboard.draw(band, {bounds.x, bounds.y});
    size_t differing = 0;
    for (int y = 0; y < bounds.height; ++y)
      for (int x = 0; x < bounds.width; ++x)
        differing +=
            band.pixels[y * band.width + x] != whole.pixels[(bounds.y + y) * whole.width + bounds.x + x];
    EXPECT_EQ(differing, 0u);
    // Nothing is painted above the strip.
    for (int i = 0; i < bounds.y * whole.width; ++i) ASSERT_EQ(whole.pixels[i], 0x1234) << i;
    // The key is still held; this closes the strip before the next round presses again.
    keyboard.cancel();
  }
  // The skin ends with this test body but the keyboard belongs to the fixture, so it is detached
  // before the skin goes.
  keyboard.useSkin(nullptr);
}

// The strip is open so that its fallback is compared along with that of the keys.
TEST_F(KeyboardTyping, WhatTheSkinLacksIsFilledAsWithoutASkin) {
  hold(keyboard, letter("e"));
  Surface plain, lacking;
  ASSERT_TRUE(sizeSurface(plain, 480, 640));
  ASSERT_TRUE(sizeSurface(lacking, 480, 640));
  keyboard.draw(plain);
  const Skin empty;  // every picture failed to load
  keyboard.useSkin(&empty);
  // Changing the skin must itself ask for a repaint, even though no key or strip has changed.
  EXPECT_TRUE(keyboard.repaintNeeded());
  keyboard.draw(lacking);
  EXPECT_EQ(lacking.pixels, plain.pixels);
  keyboard.useSkin(nullptr);
}

// One picture to compare. A null held leaves the keyboard untouched, and choice then has no
// effect; otherwise it counts from zero along the strip.
struct GoldenCase {
  const char* name;
  const char* locale;
  int width, height, scale;
  const char* held;  // the key held down with its strip open, or none
  int choice;        // the strip's choice under the finger
};

class KeyboardGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(KeyboardGolden, TheKeyboardMatchesItsPicture) {
  const GoldenCase& c = GetParam();
  Display display;
  ASSERT_TRUE(allocateBackBuffer(display, c.width, c.height));
  Skin skin;
  // The skin is loaded for the same size and scale as the keyboard, so its pictures fit the keys.
  ASSERT_NO_FATAL_FAILURE(loadDefaultSkin(skin, c.width, c.height, c.scale));
  OnScreenKeyboard keyboard(sharedFonts(), layoutForLocale(c.locale));
  keyboard.useSkin(&skin);
  keyboard.place(keyboard.wanted({0, 0, c.width, c.height}, c.scale), c.scale);
  if (c.held != nullptr) {
    hold(keyboard, keyFor(keyboard, KeyAction::Type, c.held));
    // Slides onto the choice without letting go, so the picture shows the strip with one choice
    // marked. at() throws if the strip is shorter than the case expects.
    keyboard.move(keyboard.strip().at(c.choice).rect.centre());
  }
  Surface frame;
  ASSERT_TRUE(sizeSurface(frame, c.width, c.height));
  // The keyboard paints only its own part, so the rest needs a fixed colour for the whole frame to
  // be comparable.
  std::fill(frame.pixels.begin(), frame.pixels.end(), 0);
  keyboard.draw(frame);
  test::expectGoldenPicture(frame.pixels, c.width, c.height, c.name, &display);
}

// The cases cover three layouts, three scales and both strip states. The picture's name also names
// the test, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, KeyboardGolden,
    ::testing::Values(GoldenCase{"keyboard_qwerty_240x320", "en_US", 240, 320, 1, "e", 2},
                      GoldenCase{"keyboard_qwertz_1024x600", "de_DE", 1024, 600, 2, nullptr, 0},
                      GoldenCase{"keyboard_azerty_720x1440", "fr_FR", 720, 1440, 3, "a", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kiv
