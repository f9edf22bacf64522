// SPDX-License-Identifier: GPL-3.0-or-later
// The command line.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace kiv {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string script;  // headless: the script file, "-" for stdin
  int width = 480, height = 640;
  int scale = 0;  // 0 chooses from the density
  int dpi = 0;    // --dpi: the panel's pixels per inch; 0 as the panel reports it
  bool fullscreen = false;
  std::string output;  // "sdl", "fbdev" or empty for the device's choice
  std::string framebufferDevice = "/dev/fb0";
  std::vector<std::string> inputDevices;  // --output fbdev: empty takes the seat's
  Rotation rotate = Rotation::Upright;    // --output fbdev: how the picture lies on the panel
  std::string skinDir;
  std::string backlight;  // the backlight device KIV may switch
  std::string configDir, stateDir, cacheDir;
  std::string root;         // replaces LastFolder for this run
  std::string defaultRoot;  // the start folder when none is stored
  std::string deviceRoot;
  std::string audioSink;  // a gst-launch description; empty for the default output
  bool clockGiven = false;
  LocalTime clock{2026, 1, 1, 9, 0, 0, 4};
  std::string command;  // --command: send to the running instance
  std::string listSongs, listFolders;
  bool nullAfterPath = false;     // -0: the lists end each path with NUL
  bool noIndex = false;           // every song search reads every folder
  std::vector<std::string> open;  // songs, folders or file:// URIs to play, as given
  enum class Registration { None, Register, Unregister } registration = Registration::None;
};

// False with a message in error for a command line that cannot be used.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
const char* usageText();

}  // namespace kiv
