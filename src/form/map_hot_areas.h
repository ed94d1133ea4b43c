// The five places on the map: one hot area per level, all four bounds inside.
#pragma once

#include <cstdint>

#include "state/game_state.h"  // kLevelCount

namespace kl {

struct HotArea {
  int32_t level;
  int32_t xFrom, xTo, yFrom, yTo;
  bool Contains(int32_t x, int32_t y) const { return xFrom <= x && x <= xTo && yFrom <= y && y <= yTo; }
};

inline constexpr HotArea kHotAreas[kLevelCount] = {
    {1, 230, 280, 180, 220}, {2, 1010, 1100, 440, 540}, {3, 760, 820, 380, 440},
    {4, 300, 360, 400, 480}, {5, 920, 1000, 30, 180},
};

}  // namespace kl
