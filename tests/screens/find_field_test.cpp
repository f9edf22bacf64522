// SPDX-License-Identifier: GPL-3.0-or-later
// The song list's text search on the headless program: opening it from the
// heading or by typing, its matches in the list's rows, playing one with
// the whole list as the queue, and the way back to the list where it was.
#include <gtest/gtest.h>

#include <string>

#include "library/play_queue.h"
#include "screens/find_keyboard.h"
#include "screens/onscreen_keyboard.h"
#include "screens/screen_app.h"
#include "support/scoped_variable.h"

namespace kiv::test {
namespace {

// Touch points on a 240 x 320 screen.
constexpr int HeadingX = 100, HeadingY = 35, ClearX = 225;
constexpr int BarY = 290, BackX = 20;

int songRowY(int row) { return ListGeometry::SongRowsTop + ListGeometry::RowHeight * row + 10; }

struct FindApp : ScreenApp {
  std::string music;
  explicit FindApp(PlatformOptions options = panel(240, 320, 1)) : ScreenApp(options) {
    music = dir.path() + "/Music";
    std::vector<std::string> files = {"Abba/Gold/01 Dancing Queen.mp3", "Abba/Gold/02 Knowing Me.mp3",
                                      "Björk/Début/01 Human Behaviour.mp3"};
    for (int i = 1; i <= 20; ++i) files.push_back("Zed/Z/" + std::to_string(10 + i) + " filler.mp3");
    makeTree(music, files);
    // One song that plays, so that the one picked stays the current one.
    std::filesystem::copy_file(std::string(KIV_TEST_SONGS) + "/song.ogg",
                               music + "/Björk/Début/02 Crying.ogg");
    startOn(music);
    wait(100);
  }
  void type(const std::string& text) { send(TextEvent{text}); }
  void key(Key k) {
    send(KeyEvent{k, true});
    send(KeyEvent{k, false});
  }
  // Scrolls the whole list down a way and lets it come to rest.
  int scrollDown() {
    drag(100, 250, 100, 120, 400);
    wait(3000);
    return songs().offset;
  }
  const FindState& find() { return app->find; }
  size_t shown() { return app->library.SongListItems.size(); }
  WindowHost::TextInput textInput() { return platform.recordedWindow().textInput(); }
};

TEST(FindField, TheHeadingOpensItAndAMatchPlaysWithTheWholeListAsItsQueue) {
  FindApp h;
  ASSERT_EQ(h.app->library.RootSongCount, 24);
  h.tap(HeadingX, HeadingY);
  ASSERT_TRUE(h.find().open);
  EXPECT_EQ(h.shown(), 24u);
  EXPECT_EQ(h.textInput(), WindowHost::TextInput::Field);

  h.type("BJORK");
  h.type(" cry");
  EXPECT_EQ(h.shown(), 1u);
  EXPECT_NE(h.state().find("\"searchText\":\"BJORK cry\",\"searchResults\":1"), std::string::npos);

  h.tap(100, songRowY(0));
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  EXPECT_EQ(cursorSong(h.app->queue), h.music + "/Björk/Début/02 Crying.ogg");
  EXPECT_EQ(h.app->queue.QueueLength, 24);
  EXPECT_EQ(h.app->queue.QueueIndex, 3);
  EXPECT_EQ(h.textInput(), WindowHost::TextInput::Off);
  h.quit();
}

TEST(FindField, BackEscapeAndClearingGiveTheWholeListWhereItWas) {
  FindApp h;
  const int offset = h.scrollDown();
  ASSERT_LT(offset, 0);
  EXPECT_EQ(h.textInput(), WindowHost::TextInput::Keys);

  h.type("+");  // the volume key's text opens nothing
  EXPECT_FALSE(h.find().open);
  h.type("queen");  // typing on the list opens the field with it
  ASSERT_TRUE(h.find().open);
  EXPECT_EQ(h.shown(), 1u);
  EXPECT_EQ(h.songs().offset, 0);

  h.tap(ClearX, HeadingY);  // the text goes, the field stays
  EXPECT_TRUE(h.find().open);
  EXPECT_EQ(h.shown(), 24u);
  h.tap(ClearX, HeadingY);  // on an empty field: closed
  EXPECT_FALSE(h.find().open);
  EXPECT_EQ(h.songs().offset, offset);

  h.type("Début");
  h.key(Key::Backspace);  // one character, of two bytes
  EXPECT_EQ(h.find().text, "Débu");
  EXPECT_EQ(h.shown(), 2u);
  h.key(Key::End);
  EXPECT_FALSE(h.find().open);
  EXPECT_EQ(h.songs().offset, offset);
  EXPECT_EQ(h.shown(), 24u);

  h.type("zzz");
  EXPECT_EQ(h.shown(), 0u);
  h.tap(BackX, BarY);
  EXPECT_FALSE(h.find().open);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
  EXPECT_EQ(h.songs().offset, offset);
  h.quit();
}

// The centre of the shown keyboard's key that types text, in touch units.
Point keyAt(const App& app, const std::string& text) {
  const OnScreenKeyboard* keyboard = shownFindKeyboard(app);
  if (!keyboard) return {-1, -1};
  for (const KeyboardKey& key : keyboard->keys())
    if (key.text == text)
      return {key.rect.centre().x / app.geometry.uiScale, key.rect.centre().y / app.geometry.uiScale};
  ADD_FAILURE() << "no key " << text;
  return {-1, -1};
}

TEST(FindField, ATapOpensTheProgramsKeyboardWhichTypesAndMakesWayForARealOne) {
  ScopedVariable plain("LC_ALL", "C");  // QWERTY, whatever the machine's locale
  FindApp h;
  h.tap(HeadingX, HeadingY);
  const OnScreenKeyboard* keyboard = shownFindKeyboard(*h.app);
  ASSERT_NE(keyboard, nullptr);
  // It sits above the bottom bar, and the list's last row can scroll
  // clear of it: the rows end lower by its height, which goes with it.
  EXPECT_LE(keyboard->area().bottom(), h.app->lists.pos.rowsBottom * h.app->geometry.uiScale);
  const int lowestOver = h.songs().lowest;
  const int units = keyboard->area().height / h.app->geometry.uiScale;
  const Point hide = keyAt(*h.app, "▼");
  h.tap(hide.x, hide.y);
  EXPECT_EQ(shownFindKeyboard(*h.app), nullptr);
  EXPECT_LE(lowestOver, h.songs().lowest - units);
  EXPECT_GT(lowestOver, h.songs().lowest - units - ListGeometry::RowHeight);

  h.tap(HeadingX, HeadingY);  // a tap on the field brings it back
  ASSERT_NE(shownFindKeyboard(*h.app), nullptr);
  for (const char* letter : {"c", "r", "y"}) {
    const Point p = keyAt(*h.app, letter);
    h.tap(p.x, p.y);
  }
  EXPECT_EQ(h.find().text, "cry");
  EXPECT_EQ(h.shown(), 1u);

  h.type("i");  // a real keyboard typed: the one on the screen goes
  EXPECT_EQ(h.find().text, "cryi");
  EXPECT_EQ(shownFindKeyboard(*h.app), nullptr);
  h.tap(HeadingX, HeadingY);
  ASSERT_NE(shownFindKeyboard(*h.app), nullptr);
  const Point erase = keyAt(*h.app, "⌫");
  h.tap(erase.x, erase.y);
  EXPECT_EQ(h.find().text, "cry");
  const Point enter = keyAt(*h.app, "↵");
  h.tap(enter.x, enter.y);  // plays the first match
  EXPECT_EQ(cursorSong(h.app->queue), h.music + "/Björk/Début/02 Crying.ogg");
  h.quit();
}

TEST(FindField, AHeldLetterOffersItsAccentsOnTheFrameClock) {
  ScopedVariable plain("LC_ALL", "C");
  FindApp h;
  h.tap(HeadingX, HeadingY);
  const Point e = keyAt(*h.app, "e");
  h.press(e.x, e.y);
  h.wait(OnScreenKeyboard::LongPressMs + 200);
  const OnScreenKeyboard* keyboard = shownFindKeyboard(*h.app);
  ASSERT_NE(keyboard, nullptr);
  ASSERT_FALSE(keyboard->strip().empty());
  const KeyboardKey* acute = nullptr;
  for (const KeyboardKey& choice : keyboard->strip())
    if (choice.text == "é") acute = &choice;
  ASSERT_NE(acute, nullptr);
  const int s = h.app->geometry.uiScale;
  const Point to{acute->rect.centre().x / s, acute->rect.centre().y / s};
  h.move(to.x, to.y);
  h.release(to.x, to.y);
  EXPECT_EQ(h.find().text, "é");
  h.quit();
}

TEST(FindField, TheKeyboardsKeysTypeAtEveryScale) {
  ScopedVariable plain("LC_ALL", "C");
  const PlatformOptions panels[] = {panel(240, 320, 1), panel(480, 640, 2), panel(720, 1440, 3),
                                    panel(960, 1280, 4), panel(640, 480, 2)};
  for (const PlatformOptions& options : panels) {
    SCOPED_TRACE(std::to_string(options.width) + "x" + std::to_string(options.height));
    FindApp h(options);
    h.tap(HeadingX, HeadingY);
    ASSERT_NE(shownFindKeyboard(*h.app), nullptr);
    for (const char* letter : {"b", "j", "o"}) {
      const Point p = keyAt(*h.app, letter);
      h.tap(p.x, p.y);
    }
    EXPECT_EQ(h.find().text, "bjo");
    EXPECT_EQ(h.shown(), 2u);
    h.quit();
  }
}

}  // namespace
}  // namespace kiv::test
