// Windows wakes sleeping threads on its timer tick, 15.6 ms unless a program asks for finer: the
// game asks for 1 ms while it runs and gives it back at its end.
#include "platform/os/timer_resolution.h"

// windows.h first: the headers after it build on its types.
#include <windows.h>

#include <timeapi.h>

namespace kl {

FineTimerResolution::FineTimerResolution() : asked_(timeBeginPeriod(1) == TIMERR_NOERROR) {}

FineTimerResolution::~FineTimerResolution() {
  if (asked_) timeEndPeriod(1);
}

bool FineTimerResolution::EventWaitOversleeps() { return true; }

}  // namespace kl
