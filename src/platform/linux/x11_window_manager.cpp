// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace kiv {

namespace {

bool badWindow = false;
int noteError(Display*, XErrorEvent*) {
  badWindow = true;
  return 0;
}

// The window the property names, if it names one.
std::optional<Window> namedWindow(Display* display, Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<Window> named;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    named = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return named;
}

}  // namespace

bool x11WindowManagerRuns(Display* display) {
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  std::optional<Window> wm = namedWindow(display, DefaultRootWindow(display), check);
  if (!wm) return false;
  // A check window that is gone must not end the program through Xlib's
  // default handler.
  XSync(display, False);
  badWindow = false;
  XErrorHandler previous = XSetErrorHandler(noteError);
  std::optional<Window> self = namedWindow(display, *wm, check);
  XSync(display, False);
  XSetErrorHandler(previous);
  return !badWindow && self == wm;
}

}  // namespace kiv
