// Windows has no D-Bus: SDL's video uses none there.
#include "platform/os/session_bus.h"

namespace kl {

bool SessionBusFindable(const char* address, const char* runtimeDir) {
  (void)runtimeDir;
  return address && *address;
}

void KeepOffUnfindableSessionBus() {}

}  // namespace kl
