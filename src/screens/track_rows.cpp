// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/track_rows.h"

#include <algorithm>
#include <cstdio>

#include "context/app.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "playback/playback.h"
#include "context/player_geometry.h"

namespace kiv {

namespace {

// Touch units: the number, the title and the time have their columns; a
// title wraps but shows at most about two lines.
constexpr int NumberX = 3, TitleX = 35, TitleRightMargin = 68, TimeFromRight = 33, TimeNudge = 2;
constexpr int TitleMaxHeight = 30;
constexpr int TextHeight = 14, TextWeight = 500;
constexpr uint32_t TextColour = PlayerGeometry::TextColour;

}  // namespace

RowReach rowReach(const App& app) {
  // The tallest title, h, set against half a row. At scale 1 with rows of 40, h is 30 and y is (20
  // - 30) / 2 = -5, so the texts reach 5 above the row's start and 25 below it.
  const int h = TitleMaxHeight * app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
  // As put places the tallest text.
  const int y = (r / 2 - h) / 2;
  return {std::max(0, -y), y + h};
}

void TrackRowPen::put(const std::string& s, int x, int y, uint32_t format, int boxWidth, int maxHeight) {
  const int u = app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
  if (s.empty() || !renderText(text, app.fonts, TextHeight * u, TextWeight, TextColour, s, format,
                               boxWidth, maxHeight, 0, 0))
    return;
  // The clipped height, not the full one, is what gets centred in the upper half, so a long title
  // sits where a two-line one does.
  const int h = maxHeight > 0 ? std::min(text.height, maxHeight) : text.height;
  blitOnto(panel, &app.display, text, x, y + (r / 2 - h) / 2, text.width, h, 0, 0, BlitKeyed,
           AlphaOpaque);
}

void TrackRowPen::row(int number, const TrackRow& track, int y) {
  const int u = app.geometry.uiScale, w = panel.width;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", number);
  put(digits, NumberX * u, y, TextSingleLine, 0, 0);
  // At scale 2 on a panel 480 wide the title's box runs from 70 to 414 and the time starts at 416,
  // as TimeNudge is in pixels and does not scale.
  put(track.title, TitleX * u, y, TextLeft | TextWordBreak | TextEndEllipsis, w - TitleRightMargin * u,
      TitleMaxHeight * u);
  // A length of 0 leaves the time column empty.
  if (track.seconds != 0)
    put(formatTime(static_cast<int32_t>(track.seconds)), w - TimeFromRight * u + TimeNudge, y,
        TextSingleLine, 0, 0);
}

}  // namespace kiv
