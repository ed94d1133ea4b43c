// The present thread and its hand-over with the loop.
#include "platform/common/present_hand_off.h"

#include <chrono>

namespace kl {

PresentHandOff::PresentHandOff(Present present, std::function<void()> wake, bool threaded)
    : present_(std::move(present)), wake_(std::move(wake)), threaded_(threaded) {
  if (threaded_) thread_ = std::thread([this] { Thread(); });
}

PresentHandOff::~PresentHandOff() { Stop(); }

bool PresentHandOff::Idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !inFlight_;
}

void PresentHandOff::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait(lock, [this] { return !inFlight_; });
}

bool PresentHandOff::WaitIdleUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_until(lock, deadline, [this] { return !inFlight_; });
}

PresentHandOff::Outcome PresentHandOff::Last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_;
}

void PresentHandOff::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  handed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PresentHandOff::Begin(std::vector<Area> parts) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    parts_ = std::move(parts);
    inFlight_ = true;
  }
  if (threaded_) {
    handed_.notify_one();
  } else {
    RunOne();
  }
}

// One present of the parts handed over, and its end told to the loop.
void PresentHandOff::RunOne() {
  using Clock = std::chrono::steady_clock;
  const bool measure = measure_.load(std::memory_order_relaxed);
  const auto start = measure ? Clock::now() : Clock::time_point{};
  // parts_ and the surface are the present's alone until inFlight_ is cleared below.
  const bool ok = present_(parts_);
  Outcome o;
  if (measure) {
    o.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    o.endedUnixMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
  }
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    o.ok = ok;
    o.count = last_.count + 1;
    last_ = o;
    inFlight_ = false;
    wake = wakeWanted_;
    wakeWanted_ = false;
  }
  ended_.notify_all();
  if (wake && wake_) wake_();
}

void PresentHandOff::Thread() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    handed_.wait(lock, [this] { return inFlight_ || stopped_; });
    // A frame handed over before the stop is still sent: the last frame is never half shown.
    if (!inFlight_) return;
    lock.unlock();
    RunOne();
    lock.lock();
  }
}

}  // namespace kl
