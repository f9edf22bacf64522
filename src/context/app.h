// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the main thread owns, one record per subsystem. A test builds
// its own App on the headless platform.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "context/album_flow_screen.h"
#include "context/device_state.h"
#include "context/find_state.h"
#include "context/interface_words_state.h"
#include "context/key_state.h"
#include "context/list_screens.h"
#include "context/log.h"
#include "context/now_playing.h"
#include "context/playback_state.h"
#include "context/pointer_state.h"
#include "context/screen_records.h"
#include "context/stale_screens.h"
#include "context/settings.h"
#include "graphics/display.h"
#include "graphics/geometry.h"
#include "library/library.h"
#include "library/play_queue.h"
#include "library/storage_folders.h"
#include "graphics/font_library.h"
#include "graphics/skin.h"
#include "media/album_picture_sizes.h"
#include "media/cache_worker.h"
#include "media/media_info_reader.h"
#include "platform/platform.h"

namespace kiv {

// Where the program keeps its files and what the command line chose.
struct AppPaths {
  std::string configDir;    // settings and interface words; empty keeps them in memory
  std::string stateDir;     // the log
  std::string cacheDir;     // extracted pictures
  std::string skinDir;      // an explicit skin folder, or empty
  std::string rootFolder;   // replaces the stored LastFolder for this run
  std::string defaultRoot;  // the start folder when none is stored
  std::string output;       // "sdl", "fbdev" or empty for the device's choice
};

struct Lifecycle {
  uint8_t firstShowPending = 1;
  bool gsensorPresent = false;
  bool created = false;  // a second creation event is ignored
  bool initialised = false;
  int exitCode = 0;
};

struct App {
  App(Platform& platform, AppPaths paths);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Platform& platform;
  AppPaths paths;
  Settings settings;
  Log log;
  Lifecycle lifecycle;
  KeyState keys;
  PointerState pointer;
  Geometry geometry;
  Display display;
  int displayMethod = 2;  // how the display reaches the screen
  FontLibrary fonts;
  Skin skin;
  InterfaceWords words;
  AlbumPictureSizes pictureSizes;
  ListScreens lists;
  FindState find;
  NowPlayingScreen nowPlaying;
  AlbumFlowScreen flowScreen;
  TransitionScratch transition;
  StaleScreens stale;
  // Set by whatever changes what is shown; the frame timer then paints.
  bool repaintNeeded = false;
  // The window's latest size not yet laid out: the frame timer takes it.
  std::optional<ResizeEvent> pendingResize;
  // The frame clock's longest gap since the state line was last read: how
  // late the loop let a due frame be.
  uint64_t longestFrameGapMs = 0;
  LibraryEnvironment libraryEnv;
  Library library;
  QueueState queue;
  Playback playback;
  Power power;
  Calls calls;
  PhoneStatus phone;
  Orientation orientation;
  std::shared_ptr<MediaInfoReader> sharedReader;  // the worker holds it too
  CacheWorker worker;

  MessageLoop& loop() { return platform.loop(); }
  // A diagnostic line, written only with DebugOn.
  void debug(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

}  // namespace kiv
