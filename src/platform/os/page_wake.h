// The browser's loop wakes: a page runs no blocking loop, so each pass of the game's loop asks
// to be called again after a while, or as soon as input arrives.
#pragma once

#include <cstdint>

namespace kl {

using WakeCall = void (*)();

// From now on `call` runs `ms` milliseconds from now (a wake asked for before is dropped).
void WakeAfter(int64_t ms, WakeCall call);
// The wake asked for last comes at once instead (input has arrived).
void WakeNow();
// Milliseconds on the page's steady clock (performance.now), with its fractions.
double PageClockMs();

}  // namespace kl
