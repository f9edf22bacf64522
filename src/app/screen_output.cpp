// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_output.h"

#include "context/app.h"
#include "graphics/display_output.h"
#include "graphics/draw.h"
#include "platform/system_info.h"
#include "screens/player_layout.h"

namespace kiv {

namespace {

// Carries the app's state to the geometry, display and skin functions and stores what they give
// back. The start-up steps build on one another: setupTouchGeometry begins the geometry from the
// window, openDisplayStep opens the display, finishGeometry completes the geometry from that
// display and derives the picture sizes, and loadSkinStep passes those sizes on. The later steps
// work on the same app.display.
DisplayOutputs outputsOf(Platform& platform) {
  return {&platform.windowOutput(), platform.framebufferOutput()};
}

OutputChoice outputChoice(const App& app) {
  OutputChoice choice = OutputChoice::Automatic;
  if (!app.paths.output.empty()) parseOutputChoice(app.paths.output, choice);
  return choice;
}

}  // namespace

void setupTouchGeometry(App& app) { beginGeometry(app.geometry, app.platform.window()); }

bool openDisplayStep(App& app, std::string& error) {
  if (openDisplay(app.display, app.platform.window(), outputsOf(app.platform), app.displayMethod,
                  deviceModel(), outputChoice(app), error))
    return true;
  // The caller gets a reason even when openDisplay left none.
  if (error.empty()) error = "No display is available.";
  return false;
}

void finishGeometry(App& app) {
  KernelVersion v = kernelVersion();
  finishGeometry(app.geometry, app.display, app.displayMethod, v.major, v.minor,
                 [&app](const std::string& line) { app.log.write(line); });
  const Geometry& g = app.geometry;
  app.pictureSizes =
      albumPictureSizes(g.screenWidth, g.screenHeight, g.uiScale, app.settings.FullScreenAlbum);
  // A landscape player's cover fits left of its pane.
  const int side = g.touchWidth > g.touchHeight ? landscapeCoverSide(g) : 0;
  AlbumPictureSizes& sizes = app.pictureSizes;
  if (side > 0 && side * g.uiScale < sizes.albumPictureSide) {
    // coverSide shrinks by the same number of pixels, so it must be changed while albumPictureSide
    // still has its old value. With uiScale 2, side 200, an album side of 480 and a cover side of
    // 300, the cover becomes 300 - (480 - 400) = 220 and the album side 400.
    sizes.coverSide -= sizes.albumPictureSide - side * g.uiScale;  // the album flow's follow
    sizes.albumPictureSide = side * g.uiScale;
  }
}

void suspendOutput(App& app) { suspendOutput(app.display); }
void resumeOutput(App& app) { resumeOutput(app.display); }
void fadeInDisplay(App& app, int step) {
  // Without a back buffer there is nothing to fade, so the step does nothing.
  if (!app.display.backBuffer.empty()) fadeIn(app.display, step);
}
void closeDisplayStep(App& app) { closeDisplay(app.display); }
void clearScreen(App& app) {
  if (!app.display.backBuffer.empty()) clearBackBuffer(app.display, 0);
}
void loadSkinStep(App& app) {
  const Geometry& g = app.geometry;
  SkinRequest request{findSkinFolder(app.paths.skinDir, g.uiScale),
                      app.paths.cacheDir,
                      g.screenWidth,
                      g.screenHeight,
                      g.uiScale,
                      app.pictureSizes.albumPictureSide,
                      app.pictureSizes.smallPictureSide};
  loadSkin(app.skin, request, app.display, app.fonts,
           [&app](const std::string& line) { app.debug("%s", line.c_str()); });
}
Rotation queryDisplayRotation(App& app) { return queryDisplayRotation(app.platform.window()); }

}  // namespace kiv
