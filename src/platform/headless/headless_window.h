// SPDX-License-Identifier: GPL-3.0-or-later
// Headless window: no screen, it records what the program asked of it so
// scripts and tests can see it. Message boxes go to stderr.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace kiv {

class HeadlessWindowHost : public WindowHost {
 public:
  // width x height are panel pixels; scale 0 chooses from dpi (0: unknown)
  // as a real panel's would.
  HeadlessWindowHost(int width, int height, int scale, int dpi = 0);
  bool create(const std::string& title) override;
  void show() override;
  void enable() override;
  void bringToForeground() override;
  void minimise() override;
  bool canMinimise() const override { return canMinimise_; }
  bool isForeground() const override { return foreground_; }
  void setFullScreenChrome(bool hidden) override;
  void setBusyCursor(bool busy) override;
  void messageBox(const std::string& title, const std::string& text) override;
  ScreenMetrics screenMetrics() const override;
  int uiScale() const override { return scale_; }
  Rotation displayOrientation() const override { return orientation_; }
  void setTextInput(TextInput mode, int, int, int, int) override { textInput_ = mode; }

  void setDisplayOrientation(Rotation r) { orientation_ = r; }
  // As a desktop resizes a window: the scale stays.
  void setPanelSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // A desktop by default; a panel or a bare X server has nowhere to minimise to.
  void setCanMinimise(bool can) { canMinimise_ = can; }
  const std::vector<std::string>& calls() const { return calls_; }
  bool visible() const { return visible_; }
  bool enabled() const { return enabled_; }
  TextInput textInput() const { return textInput_; }

 private:
  int width_, height_, scale_;
  Rotation orientation_ = Rotation::Upright;
  bool visible_ = false, enabled_ = false, foreground_ = false, canMinimise_ = true;
  TextInput textInput_ = TextInput::Off;
  std::vector<std::string> calls_;
};

class HeadlessInstanceChannel : public InstanceChannel {
 public:
  bool claim() override { return true; }
  bool send(const std::string&) override { return false; }
  void release() override {}
};

}  // namespace kiv
