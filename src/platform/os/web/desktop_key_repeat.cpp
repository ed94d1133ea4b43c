// The browser tells a page no key-repeat figures: the game's own are used.
#include "platform/os/desktop_key_repeat.h"

namespace kl {

std::optional<DesktopRepeat> DesktopKeyRepeat(const std::string&) { return std::nullopt; }

}  // namespace kl
