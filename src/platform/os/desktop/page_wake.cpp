// The desktop game's loop waits on SDL's events (sdl/event_loop.cpp): a page's wakes never come.
#include "platform/os/page_wake.h"

#include <chrono>

namespace kl {

void WakeAfter(int64_t, WakeCall) {}
void WakeNow() {}
double PageClockMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace kl
