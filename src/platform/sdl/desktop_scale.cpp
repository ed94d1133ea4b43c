// The desktop's scale: X resources, the environment, the screen's usable area.
#include "platform/sdl/desktop_scale.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/os/display_connection.h"

namespace kl {

ScaleAsked ReadDesktopScale(int flag) {
  ScaleAsked a;
  a.flag = flag;
  if (const char* g = std::getenv("GDK_SCALE")) a.gdkScale = g;
  a.xResources = DesktopResources(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "");
  a.monitorDpi = MonitorDpi();
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) == 0) {
    a.screenWidth = r.w;
    a.screenHeight = r.h;
  }
  return a;
}

}  // namespace kl
