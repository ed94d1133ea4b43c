// The X display beside SDL: one harmless error dropped, the resources.
#include "platform/os/display_connection.h"

#ifdef KLADIVO_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace kl {

namespace {

#ifdef KLADIVO_X11
XErrorHandler nextXErrorHandler = nullptr;

// SDL wakes a wait for events by sending an event, over a connection of its own, to the newest
// window: while an error box is open, the box. When the player closes the box just then, the
// wake-up can reach the X server after the box is gone; the server answers BadWindow, and Xlib's
// answer to any error is to end the program. A wake-up for a window that is gone is harmless and
// is dropped; every other error goes on to SDL's handler as before.
int DropSendEventToGoneWindow(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  return nextXErrorHandler ? nextXErrorHandler(display, e) : 0;
}
#endif

}  // namespace

void FilterDisplayErrors(const std::string& driver) {
#ifdef KLADIVO_X11
  if (driver == "x11" && !nextXErrorHandler) nextXErrorHandler = XSetErrorHandler(DropSendEventToGoneWindow);
#else
  (void)driver;
#endif
}

std::string DesktopResources(const std::string& driver) {
  std::string text;
#ifdef KLADIVO_X11
  if (driver != "x11") return text;
  // A connection of our own: SDL's reads the resources only as it opens.
  if (Display* d = XOpenDisplay(nullptr)) {
    if (const char* r = XResourceManagerString(d)) text = r;
    XCloseDisplay(d);
  }
#else
  (void)driver;
#endif
  return text;
}

// The desktop's scale comes from the X resources (Xft.dpi) or the Wayland output here.
int MonitorDpi() { return 0; }

}  // namespace kl
