// The character's edges and the tests the movement handlers share, all on overflow-checked sums.
#pragma once

#include <cstdint>

#include "form/form.h"
#include "toolkit/checked.h"

namespace kl {

// The Top of the 118-px character standing on the ground strip at 520.
inline constexpr int32_t kGroundLineTop = 402;
inline constexpr int32_t kWalkStep = 10;

inline int32_t RightOf(const Sprite& s) { return Add(s.Left, s.Width); }
inline int32_t BottomOf(const Sprite& s) { return Add(s.Top, s.Height); }

// A jump or a bounce that has not yet passed its apex.
inline bool RiseUnderWay(const GameState& s) {
  return (s.Jumping == 1 && s.JumpFalling == 0) || (s.Bouncing == 1 && s.BounceFalling == 0);
}

}  // namespace kl
