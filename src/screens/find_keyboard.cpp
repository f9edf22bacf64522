// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/find_keyboard.h"

#include "context/app.h"
#include "graphics/surface.h"
#include "screens/find_field.h"
#include "screens/onscreen_keyboard.h"
#include "screens/screen_pen.h"

namespace kiv {

// Joins an on-screen keyboard to the song search field. It is built the first time it is offered,
// and hiding it keeps the object for the next time. Touches are turned into pixels and given to
// the keys, and whatever they type goes through typeInput to openFind and findKeyDown, the same
// ways real keys take. A press inside the bounds sets touched, and moves and releases are accepted
// only while that holds. Showing and hiding both end by fitting the list's limits again.
struct FindKeyboard {
  explicit FindKeyboard(FontLibrary& fonts) : keys(fonts) {}
  OnScreenKeyboard keys;
  bool shown = false;
  bool touched = false;  // the finger went down on it
  Surface band;          // the keyboard is drawn here, then onto the screen
};

namespace {

void freeKeyboard(FindKeyboard* keyboard) { delete keyboard; }

// A keyboard that is built but hidden counts as none, so callers need just one null check.
FindKeyboard* shownKeyboard(const App& app) {
  FindKeyboard* keyboard = app.find.keyboard.get();
  return keyboard && keyboard->shown ? keyboard : nullptr;
}

// The list's rows, pixels: the keyboard takes their bottom band, above
// the bottom bar (or beside it, in a landscape layout).
Rect rowsArea(const App& app) {
  const LayoutPositions& p = app.lists.pos;
  // The right edge is already in pixels, while rowsBottom is in touch units and needs the scale.
  return {0, 0, p.rowsRightPixels, p.rowsBottom * app.geometry.uiScale};
}

Point pixelsOf(const App& app, int x, int y) {
  const int s = app.geometry.uiScale;
  return {x * s, y * s};
}

void typeInput(App& app, const std::optional<KeyboardInput>& input) {
  // Asked for before the input is checked, so a touch that types nothing still gets its redraw.
  app.repaintNeeded = true;
  if (!input) return;
  switch (input->kind) {
    case KeyboardInput::Kind::Text: openFind(app, input->text); break;
    case KeyboardInput::Kind::Backspace: findKeyDown(app, Key::Backspace); break;
    case KeyboardInput::Kind::Enter: findKeyDown(app, Key::Return); break;
    case KeyboardInput::Kind::Hide: hideFindKeyboard(app); break;
  }
}

}  // namespace

void offerFindKeyboard(App& app) {
  if (app.platform.window().hasSystemKeyboard() || findKeyboardShown(app)) return;
  FindKeyboardHolder& holder = app.find.keyboard;
  if (!holder) {
    holder = FindKeyboardHolder(new FindKeyboard(app.fonts), freeKeyboard);
    holder->keys.useSkin(&app.skin);
  }
  const int s = app.geometry.uiScale;
  holder->keys.place(holder->keys.wanted(rowsArea(app), s), s);
  holder->shown = true;
  holder->touched = false;
  // Must follow shown = true, or findKeyboardHeight would still report 0 and the limits would
  // leave out the rows under the keyboard.
  keepFindListInView(app);
}

void hideFindKeyboard(App& app) {
  FindKeyboard* keyboard = shownKeyboard(app);
  if (!keyboard) return;
  keyboard->keys.cancel();
  // Cleared before the limits are fitted, so that the keyboard's height already counts as 0.
  keyboard->shown = keyboard->touched = false;
  keepFindListInView(app);
}

bool findKeyboardShown(const App& app) { return shownKeyboard(app) != nullptr; }

int findKeyboardHeight(const App& app) {
  const FindKeyboard* keyboard = shownKeyboard(app);
  return keyboard ? keyboard->keys.area().height : 0;
}

const OnScreenKeyboard* shownFindKeyboard(const App& app) {
  const FindKeyboard* keyboard = shownKeyboard(app);
  return keyboard ? &keyboard->keys : nullptr;
}

bool pressFindKeyboard(App& app, int x, int y) {
  FindKeyboard* keyboard = shownKeyboard(app);
  const Point p = pixelsOf(app, x, y);
  if (!keyboard || !keyboard->keys.bounds().contains(p)) return false;
  // Set before typeInput, because the hide key clears it there; setting it afterwards would leave
  // a hidden keyboard marked as touched.
  keyboard->touched = true;
  typeInput(app, keyboard->keys.press(p));
  return true;
}

bool moveFindKeyboard(App& app, int x, int y) {
  FindKeyboard* keyboard = shownKeyboard(app);
  // Once a press began on the keyboard, its moves belong to it even outside the bounds.
  if (!keyboard || !keyboard->touched) return false;
  typeInput(app, keyboard->keys.move(pixelsOf(app, x, y)));
  return true;
}

bool releaseFindKeyboard(App& app, int x, int y) {
  FindKeyboard* keyboard = shownKeyboard(app);
  if (!keyboard || !keyboard->touched) return false;
  keyboard->touched = false;
  typeInput(app, keyboard->keys.release(pixelsOf(app, x, y)));
  return true;
}

void tickFindKeyboard(App& app) {
  FindKeyboard* keyboard = shownKeyboard(app);
  if (!keyboard || app.lists.viewMode != ViewMode::SongListView) return;
  keyboard->keys.tick(app.platform.clock().tickCount());
  if (keyboard->keys.repaintNeeded()) app.repaintNeeded = true;
}

void paintFindKeyboard(App& app) {
  FindKeyboard* keyboard = shownKeyboard(app);
  if (!keyboard) return;
  const Rect bounds = keyboard->keys.bounds();
  if (!sizeSurface(keyboard->band, bounds.width, bounds.height)) return;
  // The keys are placed in screen pixels; passing the bounds' corner tells the drawing which
  // screen point the band's top-left stands for.
  keyboard->keys.draw(keyboard->band, {bounds.x, bounds.y});
  blitPicture(app, keyboard->band, bounds.x, bounds.y, BlitCopy, AlphaOpaque);
}

}  // namespace kiv
