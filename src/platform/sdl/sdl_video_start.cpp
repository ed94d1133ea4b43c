// Video start-up that never falls back to a driver without a screen.
#include "platform/sdl/sdl_video_start.h"

#include <SDL.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#ifdef KLADIVO_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace kl {

namespace {
bool xlibThreads = false;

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

// Once SDL's X11 driver is up (it sets its own handler as it starts): our filter in front of it.
void InstallXErrorFilter() {
#ifdef KLADIVO_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "x11" && !nextXErrorHandler) {
    nextXErrorHandler = XSetErrorHandler(DropSendEventToGoneWindow);
  }
#endif
}

}  // namespace

bool XlibThreadSafe() { return xlibThreads; }

std::string XResourceText() {
  std::string text;
#ifdef KLADIVO_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") return text;
  // A connection of our own: SDL's reads the resources only as it opens.
  if (Display* d = XOpenDisplay(nullptr)) {
    if (const char* r = XResourceManagerString(d)) text = r;
    XCloseDisplay(d);
  }
#endif
  return text;
}

// "evdev" is the dummy driver reading the console's input devices: it shows nothing either.
bool IsInvisibleVideoDriver(const std::string& name) {
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

bool SessionBusFindable(const char* address, const char* runtimeDir) {
  if (address && *address) return true;
  if (!runtimeDir || !*runtimeDir) return false;
  struct stat st {};
  return stat((std::string(runtimeDir) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool StartVideo(std::string& why) {
  why.clear();
  if (!SessionBusFindable(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR")))
    SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
#ifdef KLADIVO_X11
  // Before anything opens a display: the frames go to it from a thread of their own. (Xlib
  // from 1.8 on does this by itself when it loads; older ones need it here, first.)
  if (!xlibThreads) xlibThreads = XInitThreads() != 0;
#endif
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      InstallXErrorFilter();
      return true;
    }
    why = std::string("SDL_VIDEODRIVER=") + asked + ": " + SDL_GetError();
    return false;
  }
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    why = SDL_GetError();
    return false;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (IsInvisibleVideoDriver(name)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      InstallXErrorFilter();
      return true;
    }
    // SDL's error mostly names the driver already ("x11 not available").
    const std::string error = SDL_GetError();
    why += (why.empty() ? "" : "; ") + (error.rfind(name, 0) == 0 ? error : name + ": " + error);
  }
  if (why.empty()) why = "no video driver for a screen";
  return false;
}

}  // namespace kl
