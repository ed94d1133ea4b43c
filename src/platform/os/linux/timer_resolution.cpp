// Linux's sleeps end within a fraction of a millisecond of their due time: nothing to ask for.
#include "platform/os/timer_resolution.h"

namespace kl {

FineTimerResolution::FineTimerResolution() = default;
FineTimerResolution::~FineTimerResolution() = default;

bool FineTimerResolution::EventWaitOversleeps() { return false; }

}  // namespace kl
