// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/gsensor.h"

#include "context/app.h"
#include "context/timer_ids.h"
#include "device/power.h"

namespace kiv {

namespace {

constexpr uint32_t ConfirmMs = 500;

// A code outside 0 to 3, such as the unknown 255, is neither landscape nor portrait and so takes
// no part in a turn.
bool landscape(int code) { return code == 0 || code == 1; }
bool portrait(int code) { return code == 2 || code == 3; }

}  // namespace

void detectGSensor(App& app) { app.platform.orientation().detect(app.loop().poster()); }

void onSensorPresence(App& app, bool present) {
  if (!present) {
    app.debug("No orientation sensor");
    return;
  }
  // An answer before the program is initialised is dropped, and a repeated one does not start the
  // sensor twice.
  if (!app.lifecycle.initialised || app.lifecycle.gsensorPresent) return;
  app.lifecycle.gsensorPresent = true;
  app.log.line("Init GSensor %d", startGSensor(app) ? 1 : 0);
}

bool startGSensor(App& app) { return app.platform.orientation().start(app.loop().poster()); }

bool stopGSensor(App& app) {
  // A change still waiting for confirmation is dropped along with its timer.
  app.loop().killTimer(TimerOrientation);
  return app.platform.orientation().stop();
}

void onSensorMessage(App& app, int code) {
  Orientation& o = app.orientation;
  app.debug("GSensor %0x %d %d", code, static_cast<int>(app.lists.viewMode), backlightIsOn(app) ? 0 : 1);
  if (code == NoOrientation) {
    // 255 stands for unknown, so the next reading becomes the starting position and not a turn.
    o.lastOrientation = 255;
  } else if (o.lastOrientation == 255) {
    o.lastOrientation = static_cast<uint8_t>(code & 0xF);  // the first reading is only remembered
  } else if (backlightIsOn(app) && app.platform.window().isForeground()) {
    o.pendingOrientation = static_cast<uint8_t>(code & 0xF);
    app.loop().setTimer(TimerOrientation, ConfirmMs);
  }
}

SettledTurn settleOrientation(App& app) {
  Orientation& o = app.orientation;
  int now = app.platform.orientation().orientation();
  if (now != o.pendingOrientation) return {};  // it moved on; a newer change follows
  // Worked out before lastOrientation is replaced below. From 2 to 0 sets toLandscape; from 0 to 1
  // sets neither flag, yet the new side is remembered.
  SettledTurn turn{portrait(o.lastOrientation) && landscape(now),
                   landscape(o.lastOrientation) && portrait(now), now};
  // Higher codes are not taken over, so going from 2 through 4 to 0 still counts as a turn from
  // upright.
  if (o.pendingOrientation < 4) o.lastOrientation = o.pendingOrientation;
  return turn;
}

}  // namespace kiv
