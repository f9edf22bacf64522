// The program's one window, as SDL2 provides it.
#pragma once

#include <string>

#include "platform/platform.h"

struct SDL_Window;
struct SDL_Cursor;

namespace kiv {

class SdlSession;

struct SdlWindowOptions {
  int width = 480;  // window size in pixels when not full screen
  int height = 640;
  int scale = 0;    // UI scale 1 or 2; 0 chooses from the panel width
  bool fullscreen = false;  // full screen on the panel's desktop
};

class SdlWindowHost : public WindowHost {
 public:
  SdlWindowHost(SdlSession& sdl, SdlWindowOptions options);
  ~SdlWindowHost() override;
  SdlWindowHost(const SdlWindowHost&) = delete;
  SdlWindowHost& operator=(const SdlWindowHost&) = delete;

  bool create(const std::string& title) override;
  void show() override;
  void enable() override;
  void bringToForeground() override;
  void minimise() override;
  bool isForeground() const override;
  void setFullScreenChrome(bool hidden) override;
  void setBusyCursor(bool busy) override;
  void messageBox(const std::string& title, const std::string& text) override;
  ScreenMetrics screenMetrics() const override;
  int uiScale() const override;
  int displayOrientation() const override;

  // The panel in physical pixels: the window's size once it exists.
  int panelWidth() const;
  int panelHeight() const;
  // Input is ignored until enable().
  bool inputEnabled() const { return enabled_; }
  SDL_Window* sdlWindow() const { return window_; }
  // Why create() failed.
  const std::string& error() const { return error_; }

 private:
  void panelSize(int& width, int& height) const;

  SdlSession& sdl_;
  SdlWindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Cursor* busyCursor_ = nullptr;
  SDL_Cursor* arrowCursor_ = nullptr;
  int panelWidth_ = 0;
  int panelHeight_ = 0;
  bool enabled_ = false;
  std::string error_;
};

// The UI scale for a panel: the one asked for (1 or 2), else 2 on panels
// wider than 320 pixels.
int chooseUiScale(int requested, int panelWidth);

}  // namespace kiv
