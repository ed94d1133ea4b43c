// The virtual-key codes of the keys the game reads; a letter's code is its capital's.
#pragma once

#include <cstdint>

namespace kl {

inline constexpr uint16_t kKeyEnter = 13;  // no meaning in the game
inline constexpr uint16_t kKeySpace = 32;
inline constexpr uint16_t kKeyLeft = 37;
inline constexpr uint16_t kKeyUp = 38;
inline constexpr uint16_t kKeyRight = 39;
inline constexpr uint16_t kKeyA = 'A';
inline constexpr uint16_t kKeyD = 'D';
inline constexpr uint16_t kKeyW = 'W';
inline constexpr uint16_t kKeyQ = 'Q';  // no meaning in the game: the tests' "any other key"

}  // namespace kl
