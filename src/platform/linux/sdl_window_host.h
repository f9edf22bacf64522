// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window, as SDL2 provides it.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/linux/wayland_shown_probe.h"
#include "platform/platform.h"

namespace kiv {

class SdlSession;

struct SdlWindowOptions {
  int width = 480;  // window size in pixels when not full screen
  int height = 640;
  int scale = 0;            // UI scale 1 to 4; 0 chooses from the density
  bool fullscreen = false;  // full screen on the panel's desktop
  int dpi = 0;              // the panel's density as the user says it; 0 asks SDL
};

// A minimise can go unanswered (a bare X server, a kiosk compositor): the
// window then stays on screen with nothing telling the program it is back.
// So from minimise() on the host counts the window as in the background
// whatever the desktop does: it reports the focus loss itself, holds input
// back, and a fresh press or a raise brings the window back as a focus gain.
// That press, its repeats and its release are not delivered, as a click that
// restores a window elsewhere does not reach it. Only one host may exist at a
// time: it filters SDL's event queue.
class SdlWindowHost : public WindowHost {
 public:
  // Call before anything is posted: setting SDL's event filter drops the queue.
  SdlWindowHost(SdlSession& sdl, SdlWindowOptions options);
  ~SdlWindowHost() override;
  SdlWindowHost(const SdlWindowHost&) = delete;
  SdlWindowHost& operator=(const SdlWindowHost&) = delete;

  bool create(const std::string& title) override;
  void show() override;
  void enable() override;
  void bringToForeground() override;
  void minimise() override;
  bool canMinimise() const override;
  bool isForeground() const override;
  void setFullScreenChrome(bool hidden) override;
  void setBusyCursor(bool busy) override;
  void messageBox(const std::string& title, const std::string& text) override;
  ScreenMetrics screenMetrics() const override;
  int uiScale() const override;
  Rotation displayOrientation() const override;
  void onDisplayLost(DisplayLost lost, int exitCode) override;
  void setTextInput(TextInput mode, int fieldX, int fieldY, int fieldWidth, int fieldHeight) override;
  bool hasSystemKeyboard() const override;

  // The panel in physical pixels: the window's size once it exists.
  int panelWidth() const;
  int panelHeight() const;
  // While the compositor is asked whether it still shows the window: when
  // checkShown must run next.
  std::optional<uint64_t> shownDeadline() const;
  // A window the compositor no longer shows goes to the background.
  void checkShown(uint64_t nowMs);
  // Input is ignored until enable().
  bool inputEnabled() const { return enabled_; }
  SDL_Window* sdlWindow() const { return window_; }
  // Why create() failed.
  const std::string& error() const { return error_; }

 private:
  void panelSize(int& width, int& height) const;
  double displayDpi() const;
  bool failToCreate(const std::string& title, const std::string& why);
  static int filterEvent(void* self, SDL_Event* event);
  // Main thread only: SDL queues window and input events from its pump.
  bool keepEvent(const SDL_Event& event);
  bool keepInput(const SDL_Event& event);
  bool keepWaylandFocus(const SDL_WindowEvent& event);
  void comeBack();
  void reportFocus(bool gained);
  [[noreturn]] void endForLostCompositor();

  SdlSession& sdl_;
  SdlWindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Cursor* busyCursor_ = nullptr;
  SDL_Cursor* arrowCursor_ = nullptr;
  int panelWidth_ = 0;
  int panelHeight_ = 0;
  int scale_ = 0;                   // fixed when the window is made: a resize keeps the density
  mutable double displayDpi_ = -1;  // not read yet
  bool enabled_ = false;
  bool background_ = false;                          // minimised, as far as the program was told
  bool focusLossReported_ = false;                   // the program's last focus event was a loss
  SDL_Scancode heldBackKey_ = SDL_SCANCODE_UNKNOWN;  // brought the window back, not yet released
  bool pointerHeldBack_ = false;                     // a press brought the window back, not yet released
  std::string error_;
  bool wayland_ = false;  // SDL's Wayland driver: focus is the keyboard's only
  WaylandShownProbe shown_;
  DisplayLost waylandLost_;  // set on SDL's Wayland driver only
  int lostExitCode_ = 1;
};

}  // namespace kiv
