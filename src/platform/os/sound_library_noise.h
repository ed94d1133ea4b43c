// The sound system's own library talks on standard error as it looks for a device (ALSA prints
// a line for each card and plug-in it cannot open, eight on a machine with none); the game says
// in one line of its own whether it has sound. This keeps the library quiet.
#pragma once

namespace kl {

// Before the sound device is opened; where the system has no such library, a no-op.
void QuietSoundLibrary();

}  // namespace kl
