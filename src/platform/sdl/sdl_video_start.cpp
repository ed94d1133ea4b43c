// Video start-up that never falls back to a driver without a screen.
#include "platform/sdl/sdl_video_start.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/os/display_connection.h"
#include "platform/os/session_bus.h"

namespace kl {

// "evdev" is the dummy driver reading the console's input devices: it shows nothing either.
bool IsInvisibleVideoDriver(const std::string& name) {
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

namespace {

// libwayland looks for its socket in XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a full path or
// WAYLAND_SOCKET an open one: without them it can only fail, and says so on standard error
// before the game could say what is missing.
bool WaylandFindable() {
  const char* socket = std::getenv("WAYLAND_SOCKET");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return (socket && *socket) || (display && display[0] == '/') || (runtime && *runtime);
}

}  // namespace

bool StartVideo(std::string& why) {
  why.clear();
  KeepOffUnfindableSessionBus();
  PrepareDisplayThreads();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // A driver that shows no window is no display to play on, asked for or not: the game would
  // run unseen, and nothing would end it but a signal.
  if (asked && IsInvisibleVideoDriver(asked)) {
    why = std::string("SDL_VIDEODRIVER=") + asked + " shows no window";
    return false;
  }
  if (asked && *asked) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      FilterDisplayErrors(SDL_GetCurrentVideoDriver());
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
    if (name == "wayland" && !WaylandFindable()) {
      why += std::string(why.empty() ? "" : "; ") + "wayland: XDG_RUNTIME_DIR is not set";
      continue;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      FilterDisplayErrors(SDL_GetCurrentVideoDriver());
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
