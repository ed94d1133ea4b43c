// Whole-number arithmetic that raises "Integer overflow" instead of wrapping.
#pragma once

#include <cstdint>

#include "toolkit/error.h"

namespace kl {

[[noreturn]] inline void RaiseOverflow() { throw GameError("Integer overflow"); }

inline int32_t Add(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_add_overflow(a, b, &r)) RaiseOverflow();
  return r;
}

inline int32_t Sub(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) RaiseOverflow();
  return r;
}

// Half of a value rounded down (towards minus infinity), as the layout rules use it.
inline int32_t Half(int32_t a) { return a >= 0 ? a / 2 : -((-(int64_t)a + 1) / 2); }

}  // namespace kl
