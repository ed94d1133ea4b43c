// Finding the D-Bus session bus without starting one.
#include "platform/os/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace kl {

// A non-empty address is enough by itself, untested; otherwise only a socket counts, not a plain
// file.
bool SessionBusFindable(const char* address, const char* runtimeDir) {
  if (address && *address) return true;
  if (!runtimeDir || !*runtimeDir) return false;
  struct stat st {};
  return stat((std::string(runtimeDir) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void KeepOffUnfindableSessionBus() {
  // The last argument overwrites, needed because a variable that is set but empty also counts as
  // unfindable.
  if (!SessionBusFindable(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR")))
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace kl
