// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "context/app.h"
#include "screens/chrome.h"
#include "context/list_geometry.h"
#include "screens/screen_pen.h"

namespace kiv {

namespace {

// The black band's level at full fade: dark enough over a white list for
// the white status text to stand out at better than 4.5:1 (about 6:1).
constexpr int TopBarShade = 20;
constexpr int IconLevel = 28;  // icons and bars never quite opaque
constexpr int TopBarFadeStep = 4;
constexpr int SignalBarCount = 5;
constexpr int BatteryFrameWidth = 22;
constexpr int IconGap = 2;
// The charge pulse climbs from faint to past full, then starts again.
constexpr int ChargePulseRestart = 3;
constexpr int ChargePulseTop = 44;

// A machine with no battery runs on mains: a plug stands in the battery's
// place, its pins towards the icons.
void paintMainsPlug(App& app, int alpha) {
  const Brush& grey = app.skin.lightGreyBrush;
  const int x = app.lists.pos.firstIconX, level = std::min(alpha, IconLevel);
  fillTouchRect(app, grey, x + 14, 7, x + 20, 9, level);  // the cord
  fillTouchRect(app, grey, x + 7, 4, x + 14, 12, level);  // the body
  fillTouchRect(app, grey, x + 3, 5, x + 7, 7, level);    // the pins
  fillTouchRect(app, grey, x + 3, 9, x + 7, 11, level);
}

bool noBattery(const StatusBarState& st) { return st.batteryPercent > 100 && st.acStatus == 1; }

}  // namespace

void paintTopBar(App& app, int x) {
  ListScreens& lists = app.lists;
  StatusBarState& st = lists.status;
  const int s = app.geometry.uiScale;
  if (x <= -app.geometry.screenWidth) return;
  if (!lists.topBarVisible && lists.topBarAlpha == 0) return;
  const int a = lists.topBarAlpha;
  const Brush& black = app.skin.blackBrush;
  const Brush& lightGrey = app.skin.lightGreyBrush;
  const Surface& icons = app.skin.statusIcons;

  fillTouchRect(app, black, 0, 0, app.geometry.touchWidth, ListGeometry::TopBarHeight,
                std::min(a, TopBarShade));
  if (noBattery(st))
    paintMainsPlug(app, a);
  else
    blitStrip(app, icons, lists.pos.firstIconX, 0, BatteryFrameWidth, 0, 0, BlitKeyed,
              std::min(a, IconLevel));
  blitPicture(app, st.operatorLabel, st.operatorIndent * s, s, BlitKeyed, a);
  if (st.operatorIndent != 1) {
    for (int i = 0; i < SignalBarCount; ++i) {
      int top = i < st.signalBars ? 10 - 2 * i : 12;
      fillTouchRect(app, lightGrey, 4 * i, top, 4 * i + 3, 13, std::min(a, IconLevel));
    }
  }
  blitPicture(app, st.clockLabel, lists.pos.clockCentreX * s - st.clockLabel.width / 2, s, BlitKeyed, a);
  if (st.batteryPercent <= 100) {
    int right = lists.pos.batteryX + (st.batteryPercent + 2) * 7 / 50;
    fillTouchRect(app, st.batteryBrush, lists.pos.batteryX, 5, right, 11,
                  std::min(std::min(st.chargePulse, AlphaOpaque), a));
  }
  int iconX = lists.pos.batteryX;
  for (int i = 0; i < st.iconCount; ++i) {
    int icon = st.icons[i];
    if (icon < 1 || icon >= StatusIconCount) continue;
    iconX -= statusIconWidths[icon] + IconGap;
    blitStrip(app, icons, iconX, 0, statusIconWidths[icon], 0, statusIconOffsets[icon], BlitKeyed,
              std::min(a, IconLevel));
  }

  lists.topBarAlpha =
      lists.topBarVisible ? std::min(a + TopBarFadeStep, AlphaOpaque) : std::max(a - TopBarFadeStep, 0);
  const bool charging = st.acStatus == 1 && !noBattery(st);
  if (charging)
    st.chargePulse = st.chargePulse > ChargePulseTop ? ChargePulseRestart : st.chargePulse + 1;
  if (lists.topBarAlpha != a || charging) app.repaintNeeded = true;
}

}  // namespace kiv
