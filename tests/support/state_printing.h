// How a failed check prints the state's sides and flags: by name, with the number the dump shows.
#pragma once

#include <ostream>

#include "state/game_state.h"

namespace kl {

inline void PrintTo(Side v, std::ostream* os) {
  const int32_t n = static_cast<int32_t>(v);
  *os << (v == Side::None    ? "None"
          : v == Side::Right ? "Right"
          : v == Side::Left  ? "Left"
                             : "Side")
      << " (" << n << ")";
}
inline void PrintTo(Flag v, std::ostream* os) {
  *os << (v == Flag::Off ? "Off" : v == Flag::On ? "On" : "Flag") << " (" << static_cast<int32_t>(v) << ")";
}
inline void PrintTo(ByteFlag v, std::ostream* os) {
  *os << (v == ByteFlag::Off ? "Off" : v == ByteFlag::On ? "On" : "ByteFlag") << " (" << static_cast<int32_t>(v) << ")";
}

}  // namespace kl
