// What the desktop says about the scale it wants, read once after the video has started.
#pragma once

#include "platform/common/scale_choice.h"

namespace kl {

// GDK_SCALE, the X root window's resources (on X11), and the usable area of the first screen.
// The Wayland output's scale is known only once a window is shown (GameWindow tells it).
ScaleAsked ReadDesktopScale(int flag);

}  // namespace kl
