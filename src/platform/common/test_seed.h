// KLADIVO_TEST_SEED=N, for tests only: every level set-up seeds the placement with N instead of
// the clock, so that a scripted run lays out the same screens every time.
#pragma once

#include <ostream>

#include "app/game.h"

namespace kl {

// Fixes the game's seed from KLADIVO_TEST_SEED when it is set; a value that is no number from 0
// to 4294967295 is said on `err` and ignored.
void ApplyTestSeed(Game& game, std::ostream& err);

}  // namespace kl
