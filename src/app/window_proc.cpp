#include "app/window_proc.h"

#include "app/app.h"
#include "app/keys.h"
#include "app/lifecycle.h"
#include "app/pointer.h"
#include "app/timers.h"
#include "device/phone_status.h"
#include "app/screen_output.h"
#include "playback/playback.h"

namespace kiv {

namespace {

void onFocusGained(App& app, uintptr_t wParam) {
  app.debug("WM_SETFOCUS %d", app.lifecycle.firstShowPending);
  app.platform.window().setFullScreenChrome(true);
  if (app.lifecycle.firstShowPending) return;
  resumeOutput(app);
  WindowHost& window = app.platform.window();
  window.show();
  window.bringToForeground();
  refreshClock(app);
  app.loop().setTimer(TimerShow, 80);
  if (wParam == 1) {
    app.keys.keyGuard = 1;
    app.loop().setTimer(TimerKeyGuard, 1000);
  }
}

void onFocusLost(App& app) {
  app.debug("WM_KILLFOCUS");
  app.platform.window().setFullScreenChrome(false);
  suspendOutput(app);
  KillAllTimer(app);
  cancelPointerPress(app);
  app.platform.window().minimise();
}

void onSettingChange(App& app, uintptr_t wParam) {
  if (wParam != SettingChangeDisplay) return;
  app.geometry.deviceRotation = queryDisplayRotation(app);
  app.debug("WM_SETTINGCHANGE: OA = %d, Angle=%d", app.geometry.deviceRotation, app.geometry.drawRotation);
}

void closeRequested(App& app) {
  shutdownApplication(app);
  app.loop().quit(app.lifecycle.exitCode);
}

}  // namespace

intptr_t handleMessage(App& app, const Message& m) {
  switch (m.id) {
    case MsgCreate:
      onCreate(app);
      break;
    case MsgDestroy:
    case MsgClose:
      closeRequested(app);
      break;
    case MsgSetFocus:
      onFocusGained(app, m.wParam);
      break;
    case MsgKillFocus:
      onFocusLost(app);
      break;
    case MsgEraseBackground:
      return 1;
    case MsgSettingChange:
      onSettingChange(app, m.wParam);
      break;
    case MsgKeyDown:
      onKeyDown(app, static_cast<uint32_t>(m.wParam));
      break;
    case MsgKeyUp:
      onKeyUp(app, static_cast<uint32_t>(m.wParam));
      break;
    case MsgCommand:
      app.debug("WM_COMMAND %d", static_cast<int>(m.wParam));
      onPlayerCommand(app, static_cast<uint32_t>(m.wParam), m.lParam);
      break;
    case MsgTimer:
      onTimer(app, static_cast<uint32_t>(m.wParam));
      break;
    case MsgPointerMove:
    case MsgPointerDown:
    case MsgPointerUp:
      onPointer(app, m.id, pointX(m.lParam), pointY(m.lParam));
      break;
    case MsgBringToFront:
      app.platform.window().bringToForeground();
      break;
    default:
      break;  // the status and sensor messages arrive with their services
  }
  return 0;
}

void minimiseToBackground(App& app) {
  fadeOutDisplay(app, app.geometry.halfResolutionSystem ? 3 : 1);
  suspendOutput(app);
  app.platform.window().minimise();
}

void requestQuit(App& app) {
  app.pointer.pressed = 0;
  app.loop().setTimer(TimerQuit, 0);
}

}  // namespace kiv
