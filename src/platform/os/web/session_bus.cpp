// A page has no desktop message bus.
#include "platform/os/session_bus.h"

namespace kl {

bool SessionBusFindable(const char*, const char*) { return false; }
void KeepOffUnfindableSessionBus() {}

}  // namespace kl
