// The display server beside SDL's own use of it: the errors the game must not end on, and the
// desktop's resources. Where the system has no such server (or the game is built without it)
// each is a no-op.
#pragma once

#include <string>

namespace kl {

// Once SDL's video driver `driver` is up (it sets its own error handler as it starts): the
// game's filter in front of it.
void FilterDisplayErrors(const std::string& driver);
// The X root window's resources (RESOURCE_MANAGER, where Xft.dpi lives) as the display has them
// now; empty where the driver is not X11's.
std::string DesktopResources(const std::string& driver);
// The dots per inch the system gives the monitor the window starts on, where the system states
// its scale that way (Windows: 96 is 100 %, 192 is 200 %); 0 elsewhere.
int MonitorDpi();

}  // namespace kl
