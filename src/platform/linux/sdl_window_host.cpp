// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the main window on SDL2 (created hidden, input held back until
// enabled), show, raise, minimise (kept up by the host where the desktop
// ignores it) and whether a desktop takes a minimised window away, focus
// query, full screen on request, the system busy and arrow cursors, message
// boxes (also on stderr), screen metrics in UI-scale units; the window is
// never turned (the desktop turns its picture). On Wayland a focus loss is
// the keyboard's only: the window goes to the background when the compositor
// no longer draws it.
// Text input for the text search: hardware keyboards' text everywhere, but
// under an input method (a phone shell's screen keyboard) only for a field
// that has the keyboard.
// A window that is not full screen follows its size: the panel becomes the
// window's new size, at the UI scale chosen when it was made.
// Leaves out: window classes and owned windows (one window per process).
#include "platform/linux/sdl_window_host.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <unistd.h>

#include <cstdio>

#include "platform/linux/sdl_session.h"
#include "platform/linux/wayland_display_loss.h"
#include "platform/linux/x11_display_loss.h"
#include "platform/linux/x11_window_manager.h"
#include "platform/ui_scale.h"

namespace kiv {

SdlWindowHost::SdlWindowHost(SdlSession& sdl, SdlWindowOptions options) : sdl_(sdl), options_(options) {
  SDL_SetEventFilter(&SdlWindowHost::filterEvent, this);
}

SdlWindowHost::~SdlWindowHost() {
  SDL_EventFilter filter = nullptr;
  void* owner = nullptr;
  if (SDL_GetEventFilter(&filter, &owner) && owner == this) SDL_SetEventFilter(nullptr, nullptr);
  if (busyCursor_) SDL_FreeCursor(busyCursor_);
  if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindowHost::create(const std::string& title) {
  if (window_) return true;
  if (!sdl_.videoReady()) return failToCreate(title, sdl_.error());
  if (options_.width <= 0 || options_.height <= 0)
    return failToCreate(title, "window size must be positive");
  uint32_t flags = SDL_WINDOW_HIDDEN;
  int width = options_.width, height = options_.height;
  SDL_DisplayMode desktop;
  if (options_.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the desktop's size, the window covers the screen even where
    // no window manager grants full screen (a bare X server on a kiosk).
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      width = desktop.w;
      height = desktop.h;
    }
  }
  if (!options_.fullscreen) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (!window_) return failToCreate(title, SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  wayland_ = driver && SDL_strcmp(driver, "wayland") == 0;
  // SDL may report the full-screen size only once the window is mapped;
  // the panel is the size the window was made at.
  panelWidth_ = width;
  panelHeight_ = height;
  if (!options_.fullscreen) SDL_GetWindowSizeInPixels(window_, &panelWidth_, &panelHeight_);
  scale_ = uiScale();
  return true;
}

// SDL's X11 driver meets the loss inside Xlib; its Wayland driver reports
// it as a quit, which the event filter tells from a close.
void SdlWindowHost::onDisplayLost(DisplayLost lost, int exitCode) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return;
  if (SDL_strcmp(driver, "x11") == 0) {
    onX11DisplayLost(sdl_.displayLostFlag(), std::move(lost), exitCode);
  } else if (SDL_strcmp(driver, "wayland") == 0) {
    waylandLost_ = std::move(lost);
    lostExitCode_ = exitCode;
  }
}

void SdlWindowHost::endForLostCompositor() {
  sdl_.displayLostFlag().store(true);
  DisplayLost lost = std::move(waylandLost_);
  lost(waylandDisplayName());
  // As on X11: nothing else may run into the dead connection.
  std::fflush(nullptr);
  _exit(lostExitCode_);
}

bool SdlWindowHost::failToCreate(const std::string& title, const std::string& why) {
  // Said on stderr only: without a window there is seldom a desktop to show a box.
  error_ = why;
  std::fprintf(stderr, "%s: cannot open the window: %s\n", title.c_str(), why.c_str());
  return false;
}

void SdlWindowHost::show() {
  if (window_) SDL_ShowWindow(window_);
}

void SdlWindowHost::enable() { enabled_ = true; }

void SdlWindowHost::bringToForeground() {
  if (!window_) return;
  // Where the minimise was ignored no focus gain would ever come.
  if (background_) comeBack();
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

void SdlWindowHost::minimise() {
  if (!window_ || background_) return;
  background_ = true;
  SDL_MinimizeWindow(window_);
  if (!focusLossReported_) reportFocus(false);
}

// Asked each time: a window manager may start or end while KIV runs.
bool SdlWindowHost::canMinimise() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window_ || !SDL_GetWindowWMInfo(window_, &info)) return false;
  if (info.subsystem == SDL_SYSWM_X11) return x11WindowManagerRuns(info.info.x11.display);
  return info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.xdg_toplevel;
}

bool SdlWindowHost::isForeground() const {
  return window_ && !background_ && (wayland_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS));
}

std::optional<uint64_t> SdlWindowHost::shownDeadline() const { return shown_.deadline(); }

void SdlWindowHost::checkShown(uint64_t nowMs) {
  if (shown_.take(nowMs) == WaylandShownProbe::Answer::Hidden && !background_ && !focusLossReported_)
    reportFocus(false);
}

// The compositor's focus words are the keyboard's: a loss only asks whether
// the window is still shown, and a gain matters only to a window that went.
bool SdlWindowHost::keepWaylandFocus(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    if (!background_) shown_.start(window_, SDL_GetTicks64());
    return false;
  }
  shown_.cancel();
  if (!background_ && !focusLossReported_) return false;
  background_ = false;
  focusLossReported_ = false;
  return true;
}

int SdlWindowHost::filterEvent(void* self, SDL_Event* event) {
  return static_cast<SdlWindowHost*>(self)->keepEvent(*event) ? 1 : 0;
}

bool SdlWindowHost::keepEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (waylandLost_ && waylandConnectionLost(window_)) endForLostCompositor();
      return true;
    case SDL_WINDOWEVENT:
      if (wayland_ && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       event.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        return keepWaylandFocus(event.window);
      // Full screen keeps the panel it started with, whatever SDL reports
      // as the chrome comes and goes.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !options_.fullscreen)
        SDL_GetWindowSizeInPixels(window_, &panelWidth_, &panelHeight_);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        background_ = false;
        focusLossReported_ = false;
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focusLossReported_ = true;
      }
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return keepInput(event);
    // The key that brings the window back types nothing either.
    case SDL_TEXTINPUT: return !background_ && heldBackKey_ == SDL_SCANCODE_UNKNOWN;
    default: return true;  // posts arrive here from other threads too: leave them be
  }
}

bool SdlWindowHost::keepInput(const SDL_Event& event) {
  bool press = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN;
  bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
  if (key && heldBackKey_ != SDL_SCANCODE_UNKNOWN && event.key.keysym.scancode == heldBackKey_) {
    if (event.type == SDL_KEYUP) heldBackKey_ = SDL_SCANCODE_UNKNOWN;
    return false;
  }
  // A touch comes as SDL's mouse copy first, then as the finger.
  if (pointerHeldBack_) {
    if (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP) pointerHeldBack_ = false;
    if (press) return false;
  }
  if (!background_) return true;
  if (event.type == SDL_KEYDOWN && !event.key.repeat) {
    heldBackKey_ = event.key.keysym.scancode;
    comeBack();
  } else if (press) {
    pointerHeldBack_ = true;
    comeBack();
  }
  return false;
}

void SdlWindowHost::comeBack() {
  background_ = false;
  reportFocus(true);
}

namespace {

int notFocusEvent(void*, SDL_Event* event) {
  return event->type != SDL_WINDOWEVENT || (event->window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                                            event->window.event != SDL_WINDOWEVENT_FOCUS_LOST);
}

}  // namespace

void SdlWindowHost::reportFocus(bool gained) {
  focusLossReported_ = !gained;
  // Only the latest word may wait in the queue: the program answers a loss
  // by minimising and a gain by raising, which would undo the newer one.
  SDL_FilterEvents(&notFocusEvent, nullptr);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.timestamp = SDL_GetTicks();
  focus.window.windowID = SDL_GetWindowID(window_);
  focus.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  // Added past the filter, which would take it for the desktop's.
  SDL_PeepEvents(&focus, 1, SDL_ADDEVENT, 0, 0);
}

void SdlWindowHost::setFullScreenChrome(bool hidden) {
  // A desktop window stays a window: only a full-screen start hides the
  // panels around it.
  if (!window_ || !options_.fullscreen) return;
  SDL_SetWindowFullscreen(window_, hidden ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindowHost::setBusyCursor(bool busy) {
  SDL_Cursor*& cursor = busy ? busyCursor_ : arrowCursor_;
  if (!cursor) cursor = SDL_CreateSystemCursor(busy ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
  if (cursor) SDL_SetCursor(cursor);
}

void SdlWindowHost::messageBox(const std::string& title, const std::string& text) {
  // Where no box can be shown (no display, no fonts) stderr still tells.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  // A hidden window (start-up failures come before the first showing) would
  // hide its box with it under some window managers.
  SDL_Window* parent = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) ? window_ : nullptr;
  if (sdl_.videoReady())
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
}

void SdlWindowHost::panelSize(int& width, int& height) const {
  width = options_.width;
  height = options_.height;
  SDL_DisplayMode mode;
  if (window_) {
    width = panelWidth_;
    height = panelHeight_;
  } else if (options_.fullscreen && sdl_.videoReady() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
}

int SdlWindowHost::panelWidth() const {
  int width, height;
  panelSize(width, height);
  return width;
}

int SdlWindowHost::panelHeight() const {
  int width, height;
  panelSize(width, height);
  return height;
}

// What SDL knows of the first display, where the window is made: X11's
// output millimetres, Wayland's output physical size. Read once, so the
// scale never changes under a running layout. The window is made without
// high DPI, so on an output the compositor scales this overstates the
// window's density; the scale's cap by the smallest layout still holds.
double SdlWindowHost::displayDpi() const {
  if (displayDpi_ < 0) {
    float diagonal = 0;
    displayDpi_ =
        sdl_.videoReady() && SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) == 0 ? diagonal : 0;
  }
  return displayDpi_;
}

int SdlWindowHost::uiScale() const {
  if (scale_ > 0) return scale_;
  int width, height;
  panelSize(width, height);
  const double dpi = options_.dpi > 0 ? options_.dpi : displayDpi();
  return chooseUiScale(options_.scale, {width, height, dpi});
}

ScreenMetrics SdlWindowHost::screenMetrics() const {
  int scale = uiScale();
  return ScreenMetrics{panelWidth() / scale, panelHeight() / scale};
}

// A window's picture is turned by the desktop, and SDL's display orientation
// only guesses from the output's shape (a compositor's output with no
// physical size reads as landscape): taps turned by it land a quarter turn
// away from what is drawn.
Rotation SdlWindowHost::displayOrientation() const { return Rotation::Upright; }

void SdlWindowHost::setTextInput(TextInput mode, int fieldX, int fieldY, int fieldWidth,
                                 int fieldHeight) {
  // Under an input method (a Wayland compositor's) text input calls up the
  // screen keyboard: a list that only waits for typed keys leaves it off.
  // Elsewhere it only turns key presses into text.
  if (mode == TextInput::Off || (mode == TextInput::Keys && hasSystemKeyboard())) {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    return;
  }
  if (mode == TextInput::Field) {
    const int s = uiScale();
    SDL_Rect field{fieldX * s, fieldY * s, fieldWidth * s, fieldHeight * s};
    SDL_SetTextInputRect(&field);
  }
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

bool SdlWindowHost::hasSystemKeyboard() const {
  // SDL's Wayland driver answers whether the compositor offers an input
  // method; X11 has none that SDL could call up.
  return wayland_ && SDL_HasScreenKeyboardSupport();
}

}  // namespace kiv
