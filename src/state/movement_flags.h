// The combinations of the movement flags that the rules can reach, as one check: the tests' random
// play runs it after every input and tick (docs/ARCHITECTURE.md has the same as a table).
#pragma once

#include <string>

#include "state/game_state.h"

namespace kl {

// What is wrong with the movement flags, or "" for a combination the rules can reach:
// - each of Jumping, JumpFalling, Bouncing, BounceFalling, OnWall is Off or On;
// - a jump and a bounce are never under way at once;
// - a bounce never carries a falling jump (the bounce starts by ending the jump).
// JumpFalling may stay On after a jump the drop from the wall ended, and BounceFalling after a
// bounce a level set-up ended: each waits for the next jump or bounce.
inline std::string MovementFlagsProblem(const GameState& s) {
  const struct {
    const char* name;
    Flag value;
  } flags[] = {{"Jumping", s.Jumping},
               {"JumpFalling", s.JumpFalling},
               {"Bouncing", s.Bouncing},
               {"BounceFalling", s.BounceFalling},
               {"OnWall", s.OnWall}};
  for (const auto& flag : flags) {
    if (flag.value != Flag::Off && flag.value != Flag::On) {
      return std::string(flag.name) + " is " + std::to_string(static_cast<int32_t>(flag.value));
    }
  }
  if (s.Jumping == Flag::On && s.Bouncing == Flag::On) return "jumping and bouncing at once";
  if (s.Bouncing == Flag::On && s.JumpFalling == Flag::On) return "a bounce that carries a falling jump";
  return "";
}

}  // namespace kl
