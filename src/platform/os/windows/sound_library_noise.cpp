// Windows' sound system prints nothing of its own on standard error.
#include "platform/os/sound_library_noise.h"

namespace kl {

void QuietSoundLibrary() {}

}  // namespace kl
