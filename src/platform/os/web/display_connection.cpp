// A page has no display server beside SDL's canvas: nothing to filter, no desktop resources.
#include "platform/os/display_connection.h"

namespace kl {

void FilterDisplayErrors(const std::string&) {}
std::string DesktopResources(const std::string&) { return {}; }

}  // namespace kl
