// The character's edges and the tests the movement handlers share, all on overflow-checked sums.
#pragma once

#include <cstdint>

#include "form/form.h"
#include "form/layout.h"
#include "form/poses.h"
#include "toolkit/checked.h"

namespace kl {

// The Top of the character standing on the ground strip.
inline constexpr int32_t kGroundLineTop = kGroundTop - kPoseHeight;
inline constexpr int32_t kWalkStep = 10;

// A jump or a bounce that has not yet passed its apex.
inline bool RiseUnderWay(const GameState& s) {
  return (s.Jumping == Flag::On && s.JumpFalling == Flag::Off) ||
         (s.Bouncing == Flag::On && s.BounceFalling == Flag::Off);
}

}  // namespace kl
