// Frames go to the display on a thread of their own: the loop writes a finished frame into the
// window's surface and hands over the parts to send; while the display takes them, the loop goes
// on with its events and ticks. Until that present has ended the surface is the present's: the
// loop writes nothing into it, and a frame that falls due meanwhile waits for the end.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "toolkit/painting.h"

namespace kl {

// Offer, WaitIdle and Stop belong to the loop's thread; Idle and Last may be asked from any.
class PresentHandOff {
 public:
  // Sends the given parts of the surface to the display; false when it could not.
  using Present = std::function<bool(const std::vector<Area>& parts)>;
  struct Outcome {
    uint64_t count = 0;       // presents ended so far
    bool ok = true;           // how the last one ended
    double ms = 0;            // how long it took, when measured
    int64_t endedUnixMs = 0;  // when it ended (wall clock), when measured
  };

  // `threaded` false: each present runs at once on the loop's own thread (for displays that
  // must be drawn from the window's thread). `wake` runs on the present thread when a present
  // ends that a waiting frame was refused for, so that the loop comes back for it.
  PresentHandOff(Present present, std::function<void()> wake, bool threaded);
  ~PresentHandOff();
  PresentHandOff(const PresentHandOff&) = delete;
  PresentHandOff& operator=(const PresentHandOff&) = delete;

  bool Threaded() const { return threaded_; }
  // Times each present (off by default: no clock is read).
  void Measure(bool on) { measure_ = on; }

  // If no present is in flight, `write` puts the frame into the surface and returns the parts
  // to send, whose present then begins (none when it returns none); true. Otherwise nothing is written, the present's
  // end will wake the loop, and false comes back. After Stop() every offer is refused.
  template <class Write>
  bool Offer(Write&& write) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopped_) return false;
      if (inFlight_) {
        wakeWanted_ = true;
        return false;
      }
    }
    // The surface is the loop's now: the present thread waits until it is handed a frame.
    std::vector<Area> parts = std::forward<Write>(write)();
    if (!parts.empty()) Begin(std::move(parts));
    return true;
  }

  // True when no present is in flight.
  bool Idle() const;
  // Waits for the end of the present in flight, if any: for work on the windows that must not
  // meet a present (resizing, the surface made anew, other windows made or closed).
  void WaitIdle();
  // The same, but no later than `deadline`: true when no present is in flight (any more).
  bool WaitIdleUntil(std::chrono::steady_clock::time_point deadline);
  // The last present's end, read by the loop.
  Outcome Last() const;
  // Lets the present in flight end, then ends the thread. Safe to call more than once.
  void Stop();

 private:
  void Begin(std::vector<Area> parts);
  void RunOne();
  void Thread();

  Present present_;
  std::function<void()> wake_;
  const bool threaded_;
  std::atomic<bool> measure_{false};
  mutable std::mutex mutex_;
  std::condition_variable handed_, ended_;
  std::vector<Area> parts_;  // the present's while in flight
  bool inFlight_ = false;
  bool wakeWanted_ = false;
  bool stopped_ = false;
  Outcome last_;
  std::thread thread_;
};

}  // namespace kl
