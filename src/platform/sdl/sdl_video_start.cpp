// Video start-up that never falls back to a driver without a screen.
#include "platform/sdl/sdl_video_start.h"

#include <SDL.h>

#include <cstdlib>

#ifdef KLADIVO_X11
#include <X11/Xlib.h>
#endif

namespace kl {

namespace {
bool xlibThreads = false;
}  // namespace

bool XlibThreadSafe() { return xlibThreads; }

// "evdev" is the dummy driver reading the console's input devices: it shows nothing either.
bool IsInvisibleVideoDriver(const std::string& name) {
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

bool StartVideo(std::string& why) {
  why.clear();
#ifdef KLADIVO_X11
  // Before anything opens a display: the frames go to it from a thread of their own. (Xlib
  // from 1.8 on does this by itself when it loads; older ones need it here, first.)
  if (!xlibThreads) xlibThreads = XInitThreads() != 0;
#endif
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // SDL's error mostly names the driver already ("x11 not available").
    const std::string error = SDL_GetError();
    why += (why.empty() ? "" : "; ") + (error.rfind(name, 0) == 0 ? error : name + ": " + error);
  }
  if (why.empty()) why = "no video driver for a screen";
  return false;
}

}  // namespace kl
