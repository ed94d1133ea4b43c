// Reading the tests' fixed seed.
#include "platform/common/test_seed.h"

#include <cstdint>
#include <cstdlib>

namespace kl {

// Hands the game a seed only when the whole variable parses in range; unset and empty are passed
// over silently.
void ApplyTestSeed(Game& game, std::ostream& err) {
  const char* seed = std::getenv("KLADIVO_TEST_SEED");
  if (!seed || !*seed) return;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(seed, &end, 10);
  // On overflow strtoull returns its largest value, which this range test refuses too.
  if (*end != '\0' || n > UINT32_MAX) {
    err << "kladivo: KLADIVO_TEST_SEED is not a number from 0 to 4294967295; ignored" << std::endl;
    return;
  }
  game.FixSeed(static_cast<uint32_t>(n));
}

}  // namespace kl
