// SPDX-License-Identifier: GPL-3.0-or-later
// A window that reports chosen metrics and orientation, and a frame output
// that can be told to fail, for the display and geometry tests.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace kiv::test {

// Hands back the size and orientation given at construction, so a test can pose as any screen
// without a real window. The remaining calls do nothing or report success, and the scale is fixed
// at 1.
class MetricsWindow : public WindowHost {
 public:
  MetricsWindow(int width, int height, Rotation orientation = Rotation::Upright)
      : metrics_{width, height}, orientation_(orientation) {}
  bool create(const std::string&) override { return true; }
  void show() override {}
  void enable() override {}
  void bringToForeground() override {}
  void minimise() override {}
  bool isForeground() const override { return true; }
  void setFullScreenChrome(bool) override {}
  void setBusyCursor(bool) override {}
  void messageBox(const std::string&, const std::string&) override {}
  ScreenMetrics screenMetrics() const override { return metrics_; }
  int uiScale() const override { return 1; }
  Rotation displayOrientation() const override { return orientation_; }

 private:
  ScreenMetrics metrics_;
  Rotation orientation_;
};

// Records calls by name in order, so a test can compare a whole sequence, and drops the pixels it
// is given. A failed open leaves the caller's width and height untouched; error returns the given
// text whether or not open succeeded.
class FakeOutput : public FrameOutput {
 public:
  FakeOutput(int width, int height, bool works = true, std::string why = "")
      : width_(width), height_(height), works_(works), why_(std::move(why)) {}
  bool open(int& width, int& height) override {
    // Recorded before the result is decided, so a refused open still counts as tried and an empty
    // list proves the output was never asked.
    calls.push_back("open");
    if (!works_) return false;
    width = width_;
    height = height_;
    return true;
  }
  void present(const uint16_t*, int, int) override { calls.push_back("present"); }
  void suspend() override { calls.push_back("suspend"); }
  void resume() override { calls.push_back("resume"); }
  void close() override { calls.push_back("close"); }
  std::string error() const override { return why_; }

  std::vector<std::string> calls;

 private:
  int width_, height_;
  bool works_;
  std::string why_;
};

}  // namespace kiv::test
