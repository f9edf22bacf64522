// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/find_field.h"

#include <algorithm>

#include "context/app.h"
#include "context/list_geometry.h"
#include "graphics/text.h"
#include "playback/song_moves.h"
#include "screens/find_keyboard.h"
#include "screens/list_touch.h"
#include "screens/scroll_limits.h"
#include "screens/scroll_list.h"
#include "screens/screen_pen.h"
#include "screens/song_ring.h"

namespace kiv {
namespace {

using G = ListGeometry;
// The field inside the heading band, touch units: it keeps clear of the
// top-right corner that sends the program to the background.
constexpr int FieldLeft = 6, FieldRight = 6, FieldTop = 21, FieldBottom = 49;
constexpr int IconGap = 4;  // around the magnifier and the clear button
constexpr int CornerSize = 20;
constexpr int CaretWidth = 1;

// Takes touch units. The band's lower edge is exclusive, so the first pixel row of the songs is
// not part of the heading.
bool inHeading(const App& app, int x, int y) {
  const int top = G::TopBarHeight;
  if (y < top || y >= G::SongListTop) return false;
  return !(x > app.geometry.touchWidth - CornerSize && y < CornerSize);
}

// Returns touch units. The picture's width is rounded up, 45 pixels at scale 2 being 23 units, and
// the button is at least as wide as the field is high, 49 - 21 = 28. On a screen 240 units wide it
// then starts at 240 - 6 - 4 - 28 = 202.
int clearButtonLeft(const App& app) {
  const int s = app.geometry.uiScale;
  const int width = (app.skin.findClear.width + s - 1) / s;
  return app.geometry.touchWidth - FieldRight - IconGap - std::max(width, FieldBottom - FieldTop);
}

// The matches' rows may scroll above the on-screen keyboard: it counts as
// rows after the last, so that a short list under it scrolls too.
ScrollLimits matchLimits(const App& app) {
  const int r = app.lists.metrics.listRowHeight;
  // Rounds up to whole rows so that the last match can clear the keyboard: 250 pixels over
  // 60-pixel rows is (250 + 59) / 60 = 5. A row height of 0 must not reach the division.
  const int under = r > 0 ? (findKeyboardHeight(app) + r - 1) / r : 0;
  const int matches = static_cast<int>(app.library.SongListItems.size());
  // Without matches no keyboard rows are added either, so an empty list has nothing to scroll.
  return scrollLimits(matches > 0 ? matches + under : 0, r, 0, app.geometry);
}

// The songs shown: the matches of the text typed, in the song list's order.
void showMatches(App& app) {
  Library& lib = app.library;
  FindState& find = app.find;
  // rootRowOf maps shown rows through the finder's last matches, so a new search must always be
  // followed by refilling SongListItems from it.
  const std::vector<uint32_t>& rows = find.finder.find(find.text);
  if (rows.size() == lib.RootSongList.size()) {
    lib.SongListItems = lib.RootSongList;  // shares the root's block
  } else {
    // The path bytes are summed first so that one reserve covers both the rows and their text.
    size_t bytes = 0;
    for (uint32_t row : rows) bytes += lib.RootSongList[row].size();
    PathList shown;
    shown.reserve(rows.size(), bytes);
    for (uint32_t row : rows) shown.push_back(lib.RootSongList[row]);
    lib.SongListItems.swap(shown);
  }
  ListScreens& lists = app.lists;
  const int count = static_cast<int>(lib.SongListItems.size());
  stopGlide(app.pointer);
  lists.songLimits = matchLimits(app);
  applyScrollLimits(app.pointer.songList, lists.songLimits);
  lists.songMark = RowMark{};
  lists.lastSongListPos = 0;
  // The ring never gets more rows than there are matches.
  resetSongRing(lists.ring, std::min(lists.metrics.ringRows, count));
  const int s = app.geometry.uiScale;
  const int height = G::RowTextHeight * s;
  // Pixels left for the text between the magnifier and the clear button. With the button at 202,
  // scale 2 and a 40-pixel magnifier: (202 - 6 - 8) * 2 - 40 = 336.
  const int room = (clearButtonLeft(app) - FieldLeft - IconGap * 2) * s - app.skin.findMagnifier.width;
  // A text wider than the field shows its end, where the typing is: the
  // fewest leading characters give way to "…" (found by halving).
  auto render = [&](std::string_view text) {
    return renderText(find.textLabel, app.fonts, height, G::RowTextWeight, G::TextColour, text,
                      TextLeft | TextSingleLine, 0, height, 0, G::White) != 0;
  };
  bool shown = !find.text.empty() && render(find.text);
  if (shown && find.textLabel.width > room) {
    std::vector<size_t> starts;  // where each character after the first begins
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a cut never splits a
    // character: "aéb" is four bytes and gives starts 1 and 3.
    for (size_t at = 1; at < find.text.size(); ++at)
      if ((static_cast<unsigned char>(find.text[at]) & 0xC0) != 0x80) starts.push_back(at);
    auto tail = [&](size_t i) { return "\u2026" + find.text.substr(starts[i]); };
    // Finds the smallest index whose tail fits, as dropping more characters makes the text
    // narrower. With five starts of which 3 is the first to fit: middle 2 is too wide, so low is
    // 3; middle 3 fits, so high is 3 and the loop ends.
    size_t low = 0, high = starts.empty() ? 0 : starts.size() - 1;
    while (low < high) {
      const size_t middle = (low + high) / 2;
      if (render(tail(middle)) && find.textLabel.width <= room)
        high = middle;
      else
        low = middle + 1;
    }
    // Rendered once more because the loop's last trial may have been a tail that was too wide. A
    // single character has no starts, so if it is too wide nothing is shown.
    shown = !starts.empty() && render(tail(low));
  }
  if (!shown) resetSurface(find.textLabel, false);
  app.repaintNeeded = true;
}

// Steps back over the continuation bytes, then drops the lead byte as well, so "é" goes as a
// whole. An empty text stays empty.
void eraseLastCharacter(std::string& text) {
  size_t end = text.size();
  while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
  text.resize(end > 0 ? end - 1 : 0);
}

void playFirstMatch(App& app) {
  if (app.library.SongListItems.empty()) return;
  // The player counts rows in the root's list, so the first shown row has to be translated.
  playFromSongList(app, rootRowOf(app, 0));
  app.lists.viewMode = ViewMode::PlayerView;
  app.repaintNeeded = true;
}

}  // namespace

void openFind(App& app, std::string_view text) {
  FindState& find = app.find;
  Library& lib = app.library;
  if (!find.open) {
    // The index is kept between openings and built again only when it does not belong to the
    // present root list.
    if (!find.finder.builtFrom(lib.RootSongList)) {
      const uint32_t start = app.platform.clock().tickCount();
      find.finder.build(lib.RootSongList, readCachedFolderTags);
      app.debug("find index: %zu songs, %zu bytes, %u ms", find.finder.songCount(),
                find.finder.bytesHeld(), app.platform.clock().tickCount() - start);
    }
    find.open = true;
    // Saved only on opening: later calls with typed text would otherwise replace the place to
    // return to with one among the matches.
    find.savedOffset = app.pointer.songList.offset;
  }
  find.text.append(text);
  showMatches(app);
}

void closeFind(App& app) {
  FindState& find = app.find;
  if (!find.open) return;
  // This comes before the list is restored, because it marks the field closed and rootRowOf then
  // takes rows as they are.
  forgetFind(app);
  Library& lib = app.library;
  lib.SongListItems = lib.RootSongList;
  ListScreens& lists = app.lists;
  ScrollList& list = app.pointer.songList;
  stopGlide(app.pointer);
  setListLimits(app, lists.songLimits, list, lib.RootSongCount, "nBM");
  // The whole list's limits are set just before, since the saved offset must be clamped to them
  // and not to those of the matches.
  list.offset = std::clamp(find.savedOffset, list.lowest, 0);
  lists.songMark = RowMark{};
  resetSongRing(lists.ring,
                std::min(lists.metrics.ringRows, static_cast<int>(lib.SongListItems.size())));
  app.repaintNeeded = true;
}

void forgetFind(App& app) {
  // Cleared first: hideFindKeyboard calls keepFindListInView, which then returns at once instead
  // of fitting limits to matches that are being dropped.
  app.find.open = false;
  hideFindKeyboard(app);
  app.find.text.clear();
  resetSurface(app.find.textLabel, false);
}

void onTextTyped(App& app, std::string_view text) {
  ListScreens& lists = app.lists;
  if (lists.viewMode != ViewMode::SongListView || lists.confirmMode == BarMode::Confirm) return;
  // These keys are the volume's on the list: their text opens nothing.
  if (!app.find.open && (text == "+" || text == "-" || text == "=")) return;
  // A keyboard is there: the one on the screen makes way.
  hideFindKeyboard(app);
  // With the keyboard already hidden, the limits worked out from here count no rows for it.
  openFind(app, text);
}

bool findKeyDown(App& app, Key key) {
  if (!app.find.open || app.lists.viewMode != ViewMode::SongListView) return false;
  switch (key) {
    case Key::Backspace:
      // Backspace on an empty text changes nothing but still counts as handled.
      if (!app.find.text.empty()) {
        eraseLastCharacter(app.find.text);
        showMatches(app);
      }
      return true;
    case Key::End: closeFind(app); return true;
    case Key::Return: playFirstMatch(app); return true;
    case Key::VolumeUp:
    case Key::VolumeDown: return true;  // "+" and "-" are being typed
    default: return false;
  }
}

bool releaseFindHeading(App& app, int x, int y) {
  const ListScreens& lists = app.lists;
  if (lists.viewMode != ViewMode::SongListView || lists.confirmMode == BarMode::Confirm) return false;
  // Both ends of the touch must lie in the heading, so a drag into or out of it is left to others.
  if (!inHeading(app, app.pointer.pressX, app.pointer.pressY) || !inHeading(app, x, y)) return false;
  // A touch that stayed in the heading but was no tap is taken without effect.
  if (!isTapRelease(app, x, y)) return true;
  if (!app.find.open) {
    openFind(app, {});
    offerFindKeyboard(app);
  } else if (x < clearButtonLeft(app)) {
    offerFindKeyboard(app);
  } else {
    // The first tap on the clear button empties the text and keeps the field open; a tap with no
    // text closes it.
    if (app.find.text.empty()) {
      closeFind(app);
    } else {
      app.find.text.clear();
      showMatches(app);
    }
  }
  return true;
}

void keepFindListInView(App& app) {
  if (!app.find.open) return;
  ScrollList& list = app.pointer.songList;
  // Read before the new limits are applied and clamped after, so the list keeps its place as far
  // as they allow.
  const int offset = list.offset;
  app.lists.songLimits = matchLimits(app);
  applyScrollLimits(list, app.lists.songLimits);
  list.offset = std::clamp(offset, list.lowest, 0);
  app.repaintNeeded = true;
}

// With the field closed, rows map to themselves. With matches 4, 9 and 17, shown row 1 gives 9,
// and row 3 is past the end and gives -1.
int rootRowOf(const App& app, int shownRow) {
  if (!app.find.open) return shownRow;
  const std::vector<uint32_t>& rows = app.find.finder.lastMatches();
  return shownRow >= 0 && shownRow < static_cast<int>(rows.size()) ? static_cast<int>(rows[shownRow])
                                                                   : -1;
}

void paintFindField(App& app) {
  const FindState& find = app.find;
  if (!find.open) return;
  const int s = app.geometry.uiScale;
  const int left = FieldLeft * s, top = FieldTop * s, bottom = FieldBottom * s;
  const int right = (app.geometry.touchWidth - FieldRight) * s;
  fillPixelRect(app, find.fieldBrush, left, top, right, bottom, AlphaOpaque);
  const Surface& magnifier = app.skin.findMagnifier;
  const int iconX = left + IconGap * s;
  blitPicture(app, magnifier, iconX, (top + bottom - magnifier.height) / 2, BlitCopy, AlphaOpaque);
  const int textX = iconX + magnifier.width + IconGap * s;
  const Surface& label = find.textLabel;
  const int textY = (top + bottom - G::RowTextHeight * s) / 2;
  blitPicture(app, label, textX, textY, BlitKeyed, AlphaOpaque);
  // The caret stands one touch unit after the label, whose shortened form ends with the latest
  // typing.
  const int caretX = textX + label.width + s;
  fillPixelRect(app, find.caretBrush, caretX, textY, caretX + CaretWidth * s,
                textY + G::RowTextHeight * s, AlphaOpaque);
  const Surface& clear = app.skin.findClear;
  const int clearLeft = clearButtonLeft(app) * s;
  blitPicture(app, clear, clearLeft + (right - clearLeft - clear.width) / 2,
              (top + bottom - clear.height) / 2, BlitCopy, AlphaOpaque);
}

void syncTextInput(App& app) {
  using T = WindowHost::TextInput;
  const ListScreens& lists = app.lists;
  T wanted = T::Off;
  if (lists.viewMode == ViewMode::SongListView && lists.confirmMode != BarMode::Confirm)
    wanted = app.find.open ? T::Field : T::Keys;
  // The window is told only when the wanted mode changes, so repeated calls cost nothing.
  if (wanted == app.find.textInput) return;
  app.find.textInput = wanted;
  app.platform.window().setTextInput(wanted, FieldLeft, FieldTop,
                                     app.geometry.touchWidth - FieldLeft - FieldRight,
                                     FieldBottom - FieldTop);
}

}  // namespace kiv
