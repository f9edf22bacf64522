// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "graphics/display_output.h"
#include "platform/ui_scale.h"

namespace kiv {

// Holds the help text and turns the command line into an Options record. parseOptions walks argv
// once from left to right, fetches values through its value() helper, and leaves sizes, densities
// and clock times to the small parsers. Rules between two options wait until the walk is over. The
// first problem ends the parsing with a text in error; printing and exiting are left to the
// caller. A new option needs both a branch in the loop and a line in the help text.
const char* usageText() {
  return "Usage: kiv [OPTION]... [SONG|FOLDER|file://URI]...\n"
         "A full-screen music player for touch screens.\n"
         "A song given plays with its folder as the root; a folder given becomes the\n"
         "root and plays from its first song. With KIV already running, that KIV\n"
         "plays it.\n"
         "\n"
         "Window:\n"
         "  --size WxH            window size in pixels (default 480x640)\n"
         "  --scale N             interface scale 1 to 4 (default: the smallest that makes a\n"
         "                        list row 7 mm tall on the panel, up to what its size holds;\n"
         "                        with no known density 2 above 320 pixels wide, else 1)\n"
         "  --dpi N               the panel's pixels per inch (50-1200), for a panel that\n"
         "                        reports none or a wrong one\n"
         "  --fullscreen          fill the screen\n"
         "  --output sdl|fbdev    draw into a window or straight into a framebuffer\n"
         "  --skin DIR            take the skin pictures from DIR\n"
         "  --backlight NAME      let KIV switch /sys/class/backlight/NAME off while it plays\n"
         "Panels without a desktop (--output fbdev):\n"
         "  --fb DEVICE           the framebuffer (default /dev/fb0)\n"
         "  --input DEVICE...     read these event devices (default: every device of seat0)\n"
         "  --rotate 0|90|180|270 turn the picture clockwise on the panel, touch with it\n"
         "Music:\n"
         "  --root DIR            list the songs under DIR for this run\n"
         "  --default-root DIR    start in DIR when no folder is stored yet\n"
         "  --list-songs DIR      print every song under DIR in play order and exit\n"
         "  --list-folders DIR    print the music folders under DIR and exit\n"
         "  -0, --null            end each listed path with NUL instead of a newline\n"
         "  --no-index            read every folder, without the song index kept in the\n"
         "                        cache folder (for comparing)\n"
         "  --device-root DIR     where the device's media player library lives (default /)\n"
         "  --audio-sink DESC     play into this GStreamer description, for example\n"
         "                        'fakesink sync=true' (default autoaudiosink)\n"
         "Another running KIV:\n"
         "  --command CMD         send play-pause, next, previous, volume=N or save-volume;\n"
         "                        state prints the running KIV's state line\n"
         "Files:\n"
         "  --config-dir DIR      settings (default $XDG_CONFIG_HOME/kiv)\n"
         "  --state-dir DIR       the log kiv.log (default $XDG_STATE_HOME/kiv)\n"
         "  --cache-dir DIR       extracted pictures and the song index\n"
         "                        (default $XDG_CACHE_HOME/kiv)\n"
         "Automation:\n"
         "  --headless            run without a screen, on a virtual clock\n"
         "  --script FILE|-       the script a headless run follows (see README)\n"
         "  --clock 'YYYY-MM-DD HH:MM:SS'  the headless run's starting time\n"
         "Registration:\n"
         "  -RegServer, -UnregServer  add or remove the D-Bus activation file and exit\n"
         "\n"
         "  --help                this text\n"
         "  --version             the version\n";
}

namespace {

bool parseSize(const char* text, int& w, int& h) {
  char tail = 0;
  // The extra %c catches trailing text: 480x640 fills two values and passes, 480x640a fills three
  // and 480 only one, and both are refused. w and h may already be overwritten when the result is
  // false.
  return std::sscanf(text, "%dx%d%c", &w, &h, &tail) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

bool parseDpi(const char* text, int& dpi) {
  char tail = 0;
  // As in parseSize, the count must be exact: 160 fills one value and passes, while 160.5 also
  // fills tail and is refused.
  return std::sscanf(text, "%d%c", &dpi, &tail) == 1 && dpi >= MinPlausibleDpi && dpi <= MaxPlausibleDpi;
}

bool parseClock(const char* text, LocalTime& t) {
  std::tm tm{};
  const char* end = strptime(text, "%Y-%m-%d %H:%M:%S", &tm);
  // strptime returns null when the text does not match, or else the place where it stopped;
  // anything left over there is refused as well.
  if (!end || *end) return false;
  // A day the month does not have (February 30) would move into the next.
  const int day = tm.tm_mday, month = tm.tm_mon;
  // timegm puts the fields in order in place: 2023-02-30 turns into March 2, so the day no longer
  // equals 30 and the text is refused. It works in UTC, so no daylight saving change can shift the
  // hour.
  timegm(&tm);
  if (tm.tm_mday != day || tm.tm_mon != month) return false;
  // tm counts years from 1900 and months from 0, so March 2024 is held as 124 and 2.
  t = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
  return true;
}

}  // namespace

// Options may come in any order. One given twice keeps its last value, but --input devices and
// songs or folders add up. On false, o still holds what was read before the problem, so the caller
// must go by the result.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // The registration switches come after "-" or "/", in any case.
    if ((arg[0] == '-' || arg[0] == '/') && arg[1] != '-') {
      // An absolute path such as /music/a.mp3 gets here too, matches neither switch, and goes on
      // to be collected in o.open.
      if (strcasecmp(arg + 1, "RegServer") == 0) {
        o.registration = Options::Registration::Register;
        continue;
      }
      if (strcasecmp(arg + 1, "UnregServer") == 0) {
        o.registration = Options::Registration::Unregister;
        continue;
      }
    }
    // Takes the next argument as the value and moves i past it, so the loop does not read it again
    // as an option. out points into argv and is not a copy.
    auto value = [&](const char*& out) {
      // An empty value counts as a missing one. A value that starts with a dash is accepted, which
      // --script needs for its "-".
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    std::string a = arg;
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "-0" || a == "--null")
      o.nullAfterPath = true;
    else if (a == "--no-index")
      o.noIndex = true;
    else if (a == "--script") {
      if (!value(v)) return false;
      o.script = v;
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (!parseSize(v, o.width, o.height)) {
        error = "--size wants WxH, for example 480x640";
        return false;
      }
    } else if (a == "--scale") {
      if (!value(v)) return false;
      // value() has refused an empty text, so v[0] is a real character and v[1] is at worst the
      // closing zero. This lets 2 through and refuses 12, 0 and 2x.
      if (v[0] < '1' || v[0] > '4' || v[1] != '\0') {
        error = "--scale is 1, 2, 3 or 4";
        return false;
      }
      o.scale = v[0] - '0';
    } else if (a == "--dpi") {
      if (!value(v)) return false;
      if (!parseDpi(v, o.dpi)) {
        error = "--dpi is a whole number from " + std::to_string(MinPlausibleDpi) + " to " +
                std::to_string(MaxPlausibleDpi);
        return false;
      }
    } else if (a == "--output") {
      if (!value(v)) return false;
      // Serves only to check the word; o.output keeps the text itself, which the test after the
      // loop compares with fbdev.
      OutputChoice choice;
      if (!parseOutputChoice(v, choice)) {
        error = "--output is sdl or fbdev";
        return false;
      }
      o.output = v;
    } else if (a == "--clock") {
      if (!value(v)) return false;
      if (!parseClock(v, o.clock)) {
        error = "--clock wants 'YYYY-MM-DD HH:MM:SS'";
        return false;
      }
      o.clockGiven = true;
    } else if (a == "--fb") {
      if (!value(v)) return false;
      o.framebufferDevice = v;
    } else if (a == "--input") {
      if (!value(v)) return false;
      // The loop below takes every argument up to the next one with a dash, so a song or folder
      // must stand before --input or after another option, or it is read as a device.
      o.inputDevices.push_back(v);
      // More devices may follow, up to the next option.
      while (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0')
        o.inputDevices.push_back(argv[++i]);
    } else if (a == "--rotate") {
      if (!value(v)) return false;
      std::string turn = v;
      if (turn != "0" && turn != "90" && turn != "180" && turn != "270") {
        error = "--rotate is 0, 90, 180 or 270";
        return false;
      }
      // Only the four texts above get this far, so stoi cannot throw and the result is used
      // without a test.
      o.rotate = *rotationFromDegrees(std::stoi(turn));
    } else if (a == "--skin") {
      if (!value(v)) return false;
      o.skinDir = v;
    } else if (a == "--backlight") {
      if (!value(v)) return false;
      o.backlight = v;
    } else if (a == "--config-dir") {
      if (!value(v)) return false;
      o.configDir = v;
    } else if (a == "--state-dir") {
      if (!value(v)) return false;
      o.stateDir = v;
    } else if (a == "--cache-dir") {
      if (!value(v)) return false;
      o.cacheDir = v;
    } else if (a == "--root") {
      if (!value(v)) return false;
      o.root = v;
    } else if (a == "--default-root") {
      if (!value(v)) return false;
      o.defaultRoot = v;
    } else if (a == "--device-root") {
      if (!value(v)) return false;
      o.deviceRoot = v;
    } else if (a == "--audio-sink") {
      if (!value(v)) return false;
      o.audioSink = v;
    } else if (a == "--command") {
      if (!value(v)) return false;
      o.command = v;
    } else if (a == "--list-songs") {
      if (!value(v)) return false;
      o.listSongs = v;
    } else if (a == "--list-folders") {
      if (!value(v)) return false;
      o.listFolders = v;
    } else if (!a.empty() && a[0] != '-')
      o.open.push_back(a);
    else {
      // Reached by an empty argument, or by one that starts with a dash and matched no branch, a
      // lone "-" or "--" included.
      error = a.empty() ? "an empty argument names no song or folder"
                        : "unknown option " + a + " (see --help)";
      return false;
    }
  }
  // Tested after the loop so that --rotate 90 --output fbdev and the reverse order both pass. When
  // both --input and --rotate lack the framebuffer, the message names --input.
  if ((!o.inputDevices.empty() || o.rotate != Rotation::Upright) && o.output != "fbdev") {
    error = std::string(o.inputDevices.empty() ? "--rotate" : "--input") + " needs --output fbdev";
    return false;
  }
  // The script and the starting time belong to the virtual clock of a headless run. With both
  // given and no --headless, the message names --script.
  if ((!o.script.empty() || o.clockGiven) && !o.headless) {
    error = std::string(o.script.empty() ? "--clock" : "--script") + " needs --headless";
    return false;
  }
  return true;
}

}  // namespace kiv
