// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the platform the command line asked for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kiv {

struct PlatformOptions {
  int width = 480, height = 640;  // the window, in panel pixels
  int scale = 0;                  // 1 to 4; 0 chooses from the panel's density
  int dpi = 0;                    // the panel's density as the user says it; 0: as reported
  bool fullscreen = false;
  std::string settingsFile;   // empty keeps settings in memory
  std::string controlFolder;  // the control socket's; empty runs without one
  std::string framebufferDevice = "/dev/fb0";
  // The player's output as a gst-launch description; empty for the system's
  // default. A headless run given one plays for real, on the real clock.
  std::string audioSink;
  // A panel without a desktop: the framebuffer alone, input from libinput.
  bool bareFramebuffer = false;
  std::vector<std::string> inputDevices;        // empty: the seat's devices
  Rotation turn = Rotation::Upright;            // how the panel's picture lies on it
  std::string backlight;                        // a /sys/class/backlight name or folder; empty: none
  LocalTime startTime{2026, 1, 1, 9, 0, 0, 4};  // headless clock
};

std::unique_ptr<Platform> makeLinuxPlatform(const PlatformOptions& options);

}  // namespace kiv
