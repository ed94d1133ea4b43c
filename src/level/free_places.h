// Counting and picking whole-number places in a range that a few blocked stretches leave free.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace kl {

// A closed stretch of places, both ends included.
struct Stretch {
  int64_t from, to;
};

// The places from..to of a mover `moverWidth` wide that would touch or overlap something
// occupying left..right (its right end being Left + Width): touching is not clear.
inline Stretch BlockedBy(int64_t moverWidth, int64_t left, int64_t right) { return {left - moverWidth, right}; }

template <size_t N>
class FreePlaces {
 public:
  FreePlaces(int64_t lo, int64_t hi, std::array<Stretch, N> blocked) : lo_(lo), hi_(hi), blocked_(blocked) {
    std::sort(blocked_.begin(), blocked_.end(), [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
  }

  int64_t Count() const {
    int64_t count = 0;
    Walk([&](int64_t from, int64_t to) {
      count += to - from + 1;
      return false;
    });
    return count;
  }

  // The k-th free place counted from the low end, k from 0 to Count() - 1.
  int64_t Nth(int64_t k) const {
    int64_t found = lo_;
    Walk([&](int64_t from, int64_t to) {
      if (k <= to - from) {
        found = from + k;
        return true;
      }
      k -= to - from + 1;
      return false;
    });
    return found;
  }

 private:
  // Calls run(from, to) for each free stretch in ascending order until it returns true.
  template <class Run>
  void Walk(Run run) const {
    int64_t next = lo_;  // the lowest place not yet known to be blocked
    for (const Stretch& b : blocked_) {
      if (next > hi_) return;
      if (b.to < next) continue;
      if (b.from > next && run(next, std::min(b.from - 1, hi_))) return;
      next = std::max(next, b.to + 1);
    }
    if (next <= hi_) run(next, hi_);
  }

  int64_t lo_, hi_;
  std::array<Stretch, N> blocked_;
};

}  // namespace kl
