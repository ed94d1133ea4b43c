// The desktop's scale: X resources, the environment, the screen's usable area.
#include "platform/sdl/desktop_scale.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/sdl_video_start.h"

namespace kl {

ScaleAsked ReadDesktopScale(int flag) {
  ScaleAsked a;
  a.flag = flag;
  if (const char* g = std::getenv("GDK_SCALE")) a.gdkScale = g;
  a.xResources = XResourceText();
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) == 0) {
    a.screenWidth = r.w;
    a.screenHeight = r.h;
  }
  return a;
}

}  // namespace kl
