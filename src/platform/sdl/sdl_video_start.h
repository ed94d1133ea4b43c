// Starting SDL's video on a real display, or saying why there is none.
#pragma once

#include <string>

namespace kl {

// Initialises SDL's video and events. Unless SDL_VIDEODRIVER names a driver, only drivers that
// show a window are tried, in SDL's own order: SDL's `offscreen`, `dummy` and `evdev` drivers
// would run the game invisibly. On failure returns false and sets `why` to every driver's error.
bool StartVideo(std::string& why);

// True when Xlib was made safe for threads before SDL's first use of it (StartVideo does that
// where the game is built with X11), so that a frame may go to an X display from any thread.
bool XlibThreadSafe();

// The X root window's resources (RESOURCE_MANAGER, where Xft.dpi lives) as the display has
// them now; empty where the video is not X11's.
std::string XResourceText();

// True for the drivers that never show anything on a screen.
bool IsInvisibleVideoDriver(const std::string& name);

// Whether libdbus can find the session's bus by itself: its address is set, or the session keeps
// its socket at $XDG_RUNTIME_DIR/bus. Otherwise libdbus would start a bus of its own through
// dbus-launch, forking the game (about 15 ms of its start) for a bus with no screensaver or input
// method on it; StartVideo then tells SDL there is no bus, and SDL keeps the screen awake through X.
bool SessionBusFindable(const char* address, const char* runtimeDir);

}  // namespace kl
