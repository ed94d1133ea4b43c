// Seeded random key presses for the long random plays, each key drawn with its own weight.
#pragma once

#include <cstdint>
#include <random>

namespace kl::test {

struct WeightedKey {
  uint16_t key;
  int weight;
};

template <size_t N>
uint16_t RandomKey(std::mt19937& random, const WeightedKey (&keys)[N]) {
  int total = 0;
  for (auto k : keys) total += k.weight;
  int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
  for (auto k : keys) {
    if (pick < k.weight) return k.key;
    pick -= k.weight;
  }
  return keys[0].key;
}

}  // namespace kl::test
