// A tag no other process running now has: ctest runs several copies of one test program at
// once, and under the sanitizers their addresses and rand() all agree. From the system's entropy,
// so that it needs no process id (the same on Linux and on Windows).
#pragma once

#include <cstdio>
#include <random>
#include <string>

namespace kl::test {

inline std::string UniqueTag() {
  std::random_device entropy;
  char tag[24];
  std::snprintf(tag, sizeof tag, "%08x%08x", static_cast<unsigned>(entropy()), static_cast<unsigned>(entropy()));
  return tag;
}

}  // namespace kl::test
