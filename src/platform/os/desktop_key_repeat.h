// The desktop's own key-repeat delay and rate, which a held controller button follows as a held
// key does. Where the desktop does not tell them (or the system has no such setting), none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kl {

// The first repeat `delayMs` after the press, then `count` repeats every `spanMs` (X11 tells
// "every 40 ms", Wayland "25 a second"); a count of 0: the desktop repeats no key.
struct DesktopRepeat {
  int64_t delayMs;
  int64_t count;
  int64_t spanMs;
};

// `driver` is SDL's video driver now in use ("x11", "wayland", ...).
std::optional<DesktopRepeat> DesktopKeyRepeat(const std::string& driver);

}  // namespace kl
