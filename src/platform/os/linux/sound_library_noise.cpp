// ALSA's error messages dropped: SDL loads the same libasound, so the handler set here is the
// one its device search meets.
#include "platform/os/sound_library_noise.h"

#include <dlfcn.h>

namespace kl {

namespace {

// ALSA's snd_lib_error_handler_t.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibrary() {
  // Kept loaded for the rest of the run: the handler must outlive every device search.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(DropAlsaMessage);
}

}  // namespace kl
