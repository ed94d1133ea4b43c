// Video start-up that never falls back to a driver without a screen.
#include "platform/sdl/sdl_video_start.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <string>

#include "app/version.h"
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

// Names what is missing when no driver could open a screen.
std::string NoDisplayMessage(const std::string& why) {
  std::string m = "kladivo: cannot open a window (" + why + "). kladivo needs a graphical session: ";
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) {
    m += "neither DISPLAY nor WAYLAND_DISPLAY is set; start it from an X11 or Wayland desktop.";
  } else {
    m += "the display";
    if (display && *display) m += std::string(" DISPLAY=") + display;
    if (wayland && *wayland) m += std::string(" WAYLAND_DISPLAY=") + wayland;
    m += " cannot be opened; start it from an X11 or Wayland desktop.";
  }
  return m;
}

bool StartDisplay(std::string& why) {
  // Wayland ties the window to the installed menu entry (and its icon) by this name.
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  // A click that activates the window still reaches the map, as on the desktop the game was made for.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!StartVideo(why)) {
    why = NoDisplayMessage(why);
    SDL_Quit();
    return false;
  }
  // On X11 the frame is composed in memory and copied into the window's own surface, which goes
  // to the X server directly (shared memory), with no GPU set-up stalling the start. Without this
  // hint SDL would show that surface through OpenGL. Wayland has no such surface: there SDL
  // shows the frame through a texture of its own, and with the hint it gives no surface at all.
  if (VideoDriverIs("x11")) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  TTF_Init();
  SDL_StopTextInput();
  return true;
}

void StopDisplay() {
  TTF_Quit();
  SDL_Quit();
}

bool VideoDriverIs(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && SDL_strcmp(driver, name) == 0;
}

}  // namespace kl
