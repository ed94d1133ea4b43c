// Starting SDL's video on a real display, or saying why there is none.
#pragma once

#include <string>

namespace kl {

// Initialises SDL's video and events. Unless SDL_VIDEODRIVER names a driver, only drivers that
// show a window are tried, in SDL's own order: SDL's `offscreen`, `dummy` and `evdev` drivers
// would run the game invisibly. On failure returns false and sets `why` to every driver's error.
bool StartVideo(std::string& why);

// The display started for the game, as StartVideo does it, with the hints the game's window wants
// and the fonts' library; false with `why` the player's message (what is missing, and where to
// start the game) when there is no display. StopDisplay ends what it started.
bool StartDisplay(std::string& why);
void StopDisplay();
// Whether SDL's video runs on the driver `name` ("x11", "wayland").
bool VideoDriverIs(const char* name);
// What the player is told when no driver could open a screen (`why`: every driver's error).
std::string NoDisplayMessage(const std::string& why);

// True for the drivers that never show anything on a screen.
bool IsInvisibleVideoDriver(const std::string& name);

}  // namespace kl
