// SPDX-License-Identifier: GPL-3.0-or-later
// The window host of a bare panel: there is no window, only the framebuffer
// and the input devices.
#pragma once

#include <string>
#include <vector>

#include "platform/linux/fbdev_output.h"
#include "platform/linux/libinput_reader.h"
#include "platform/linux/libinput_translation.h"
#include "platform/platform.h"

namespace kiv {

struct PanelOptions {
  std::vector<std::string> inputDevices;  // empty: the seat's devices
  int scale = 0;                          // 1 to 4; 0 chooses from the density
  Rotation turn = Rotation::Upright;      // how the picture lies on the panel
  int dpi = 0;                            // as the user says it; 0 takes the framebuffer's
};

class FbdevWindowHost : public WindowHost {
 public:
  // post carries the host's own focus word to the program.
  FbdevWindowHost(FbdevOutput& framebuffer, LibinputReader& input, PanelOptions options, Post post);

  // Takes the input devices and learns the panel's size; false, with the
  // reason on stderr, when there is no input.
  bool create(const std::string& title) override;
  void show() override {}
  void enable() override { enabled_ = true; }
  void bringToForeground() override {}
  // Nothing else could take the screen: the program is told it is still in
  // front, and so it brings its picture back.
  void minimise() override;
  bool isForeground() const override { return true; }
  void setFullScreenChrome(bool) override {}
  void setBusyCursor(bool) override {}
  void messageBox(const std::string& title, const std::string& text) override;
  ScreenMetrics screenMetrics() const override;
  int uiScale() const override;
  // The picture's turn is the output's business: the program sees an upright panel.
  Rotation displayOrientation() const override { return Rotation::Upright; }

  PanelSpace panelSpace() const;

 private:
  void pictureSize(int& width, int& height) const;

  FbdevOutput& framebuffer_;
  LibinputReader& input_;
  PanelOptions options_;
  Post post_;
  int width_ = 0, height_ = 0;  // the framebuffer's, before the turn
  double dpi_ = 0;              // from its millimetres; 0 when it does not say
  bool enabled_ = false;
};

}  // namespace kiv
