// Starting SDL's video on a real display, or saying why there is none.
#pragma once

#include <string>

namespace kl {

// Initialises SDL's video and events. Unless SDL_VIDEODRIVER names a driver, only drivers that
// show a window are tried, in SDL's own order: SDL's `offscreen`, `dummy` and `evdev` drivers
// would run the game invisibly. On failure returns false and sets `why` to every driver's error.
bool StartVideo(std::string& why);

// True for the drivers that never show anything on a screen.
bool IsInvisibleVideoDriver(const std::string& name);

}  // namespace kl
