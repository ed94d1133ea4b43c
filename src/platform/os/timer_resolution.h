// The precision of the system's sleeping, for the game's 10-ms timers.
#pragma once

namespace kl {

// While one lives, a sleep of the game's loop ends within a millisecond of its due time. On
// Windows that is asked for (its default tick is 15.6 ms, which would put every timer off its
// beat); Linux sleeps that precisely anyway.
class FineTimerResolution {
 public:
  // Whether a wait for the window's next event oversleeps a short timeout even so (Windows
  // wakes that wait with a timer message no sooner than 10 ms): the loop then sleeps through a
  // short wait itself and reads the window's events after it.
  static bool EventWaitOversleeps();

 public:
  FineTimerResolution();
  ~FineTimerResolution();
  FineTimerResolution(const FineTimerResolution&) = delete;
  FineTimerResolution& operator=(const FineTimerResolution&) = delete;

 private:
  bool asked_ = false;
};

}  // namespace kl
