// How large the scene is shown: an integer scale from the command line or the desktop, lowered
// until the window fits the screen. Pure: the caller reads the desktop, this decides.
#pragma once

#include <string>

#include "platform/common/command_line.h"  // kMaxScale

namespace kl {

// What the desktop and the player say. Empty or 0 means "not said".
struct ScaleAsked {
  int flag = 0;            // --scale N
  int waylandScale = 0;    // the Wayland output's scale (0 on X11)
  std::string xResources;  // the X root window's RESOURCE_MANAGER text, where Xft.dpi lives
  std::string gdkScale;    // the GDK_SCALE environment variable
  int screenWidth = 0;     // the screen's usable area; 0 when unknown (no clamping)
  int screenHeight = 0;
  int monitorDpi = 0;  // the monitor's dots per inch where the system tells it so (Windows)
};

struct ScaleChoice {
  int scale = 1;
  std::string note;  // set when the scale asked for was lowered to fit the screen
};

// The window's client area at scale 1 and what a standard frame adds around it.
struct WindowShape {
  int clientWidth, clientHeight;
  int frameWidth, frameHeight;
};

// The desktop's wish from an X resource text: Xft.dpi over 96, the nearest integer (a half
// rounds down: 144 dpi is scale 1), from 1 to kMaxScale; 0 when the text has no usable Xft.dpi.
int ScaleFromXResources(const std::string& resources);
// The scale of a dots-per-inch figure, by the same rule; 0 when it is not a positive number.
int ScaleFromDpi(double dpi);
// GDK_SCALE's integer, from 1 to kMaxScale; 0 when unset or not a whole number.
int ScaleFromGdkScale(const std::string& value);
// The largest integer scale at which `shape`'s window, frame included, fits the screen; at least 1.
int FittingScale(const WindowShape& shape, int screenWidth, int screenHeight);
// Where a window of `size` starting at `wanted` fits the screen's span from `origin` over
// `extent`: moved back as far as needed, never before `origin`.
int PlaceWithin(int wanted, int size, int origin, int extent);
// The flag when given, else on Wayland the output's scale, else GDK_SCALE when set, else
// Xft.dpi, else the monitor's dots per inch (Windows), else 1; then lowered to what fits the screen.
ScaleChoice ChooseScale(const ScaleAsked& asked, const WindowShape& shape);

}  // namespace kl
