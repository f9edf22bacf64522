// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the window host of a panel without a desktop: input devices
// taken at creation, metrics from the framebuffer's size (turned as the
// picture is), input held back until enabled, message boxes on stderr, a
// minimise answered with a focus gain.
// Leaves out: cursors, full-screen chrome, raising and hiding (there is no
// window and no other program on the screen).
#include "platform/linux/fbdev_window_host.h"

#include <cstdio>

#include "platform/ui_scale.h"

namespace kiv {

FbdevWindowHost::FbdevWindowHost(FbdevOutput& framebuffer, LibinputReader& input, PanelOptions options,
                                 Post post)
    : framebuffer_(framebuffer), input_(input), options_(std::move(options)), post_(std::move(post)) {}

bool FbdevWindowHost::create(const std::string& title) {
  if (!input_.open(options_.inputDevices)) {
    messageBox(title, input_.error());
    return false;
  }
  // A framebuffer that cannot be used says so when the display opens.
  int widthMm = 0, heightMm = 0;
  if (!framebuffer_.probe(width_, height_, widthMm, heightMm)) width_ = height_ = 0;
  dpi_ = dpiFromMillimetres(width_, height_, widthMm, heightMm);
  return true;
}

void FbdevWindowHost::minimise() { post_(FocusEvent{true}); }

void FbdevWindowHost::messageBox(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

void FbdevWindowHost::pictureSize(int& width, int& height) const {
  width = width_;
  height = height_;
  turnedSize(options_.turn, width, height);
}

int FbdevWindowHost::uiScale() const {
  int width, height;
  pictureSize(width, height);
  return chooseUiScale(options_.scale, {width, height, options_.dpi > 0 ? options_.dpi : dpi_});
}

ScreenMetrics FbdevWindowHost::screenMetrics() const {
  int width, height, scale = uiScale();
  pictureSize(width, height);
  return {width / scale, height / scale};
}

PanelSpace FbdevWindowHost::panelSpace() const {
  return {width_, height_, uiScale(), options_.turn, enabled_};
}

}  // namespace kiv
