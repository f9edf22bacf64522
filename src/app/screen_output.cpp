#include "app/screen_output.h"

#include "app/app.h"
#include "device/phone_status.h"
#include "platform/system_info.h"

namespace kiv {

void setupTouchGeometry(App& app) {
  ScreenMetrics m = app.platform.window().screenMetrics();
  app.geometry.touchWidth = m.width;
  app.geometry.touchHeight = m.height;
  app.geometry.deviceRotation = queryDisplayRotation(app);
  app.geometry.drawRotation = app.geometry.deviceRotation;
}

bool openDisplayStep(App&, std::string&) { return true; }

void finishGeometry(App& app) {
  Geometry& g = app.geometry;
  g.uiScale = app.platform.window().uiScale();
  g.screenWidth = g.touchWidth * g.uiScale;
  g.screenHeight = g.touchHeight * g.uiScale;
  KernelVersion v = kernelVersion();
  app.log.line("WM%d.%d sysWidth=%d sysHeight=%d A=%d D=%d", v.major, v.minor, g.touchWidth, g.touchHeight,
               g.drawRotation, g.deviceRotation);
}

void suspendOutput(App& app) { app.display.suspended = true; }
void resumeOutput(App& app) { app.display.suspended = false; }
void fadeOutDisplay(App&, int) {}
void fadeInDisplay(App&, int) {}
void closeDisplayStep(App&) {}
void clearScreen(App&) {}
void loadSkinStep(App& app) { readSignalStrength(app); }
int queryDisplayRotation(App& app) { return app.platform.window().displayOrientation(); }

}  // namespace kiv
