// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_window.h"

#include <cstdio>

#include "platform/ui_scale.h"

namespace kiv {

// Keeps the window's state in plain flags and appends a line to calls_ for each request, in order,
// so a script can check both the result and the sequence. The scale is settled once here from the
// panel's size and dpi; later size changes leave it alone, and screenMetrics() divides by it.
HeadlessWindowHost::HeadlessWindowHost(int width, int height, int scale, int dpi)
    : width_(width), height_(height), scale_(chooseUiScale(scale, {width, height, double(dpi)})) {}

bool HeadlessWindowHost::create(const std::string& title) {
  calls_.push_back("create " + title);
  return true;
}
void HeadlessWindowHost::show() {
  visible_ = true;
  calls_.push_back("show");
}
void HeadlessWindowHost::enable() {
  enabled_ = true;
  calls_.push_back("enable");
}
void HeadlessWindowHost::bringToForeground() {
  foreground_ = true;
  // Coming to the front also shows the window, but only "foreground" is recorded, not "show".
  visible_ = true;
  calls_.push_back("foreground");
}
void HeadlessWindowHost::minimise() {
  foreground_ = false;
  visible_ = false;
  calls_.push_back("minimise");
}
void HeadlessWindowHost::setFullScreenChrome(bool hidden) {
  calls_.push_back(hidden ? "chrome hidden" : "chrome shown");
}
void HeadlessWindowHost::setBusyCursor(bool busy) {
  calls_.push_back(busy ? "cursor busy" : "cursor arrow");
}
void HeadlessWindowHost::messageBox(const std::string& title, const std::string& text) {
  calls_.push_back("message " + title + ": " + text);
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}
// Whole-number division drops the remainder: a panel 1000 pixels wide at scale 3 gives 333.
ScreenMetrics HeadlessWindowHost::screenMetrics() const { return {width_ / scale_, height_ / scale_}; }

}  // namespace kiv
