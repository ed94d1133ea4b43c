// The desktop's own key-repeat delay and rate, which a held controller button follows as a held
// key does. Where the desktop does not tell them (or the system has no such setting), none.
#pragma once

#include <optional>
#include <string>

#include "platform/common/pad_input.h"  // KeyRepeat

namespace kl {

// `driver` is SDL's video driver now in use ("x11", "wayland", ...).
std::optional<KeyRepeat> DesktopKeyRepeat(const std::string& driver);

}  // namespace kl
