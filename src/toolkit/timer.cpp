// Timer periods and their delivery in due order.
#include "toolkit/timer.h"

#include <algorithm>

namespace kl {

Timer::Timer(TimerQueue& queue, std::string name, uint32_t interval, bool enabled)
    : queue_(queue), name_(std::move(name)), interval_(interval), enabled_(enabled) {
  queue_.timers_.push_back(this);
  Restart();
}

void Timer::Restart() { due_ = queue_.Now() + interval_; }

void Timer::SetInterval(uint32_t interval) {
  if (interval == interval_) return;
  interval_ = interval;
  Restart();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

std::optional<int64_t> Timer::Due() const {
  if (!Running()) return std::nullopt;
  return due_;
}

std::optional<int64_t> TimerQueue::NextDue() const {
  std::optional<int64_t> best;
  for (const Timer* t : timers_) {
    auto d = t->Due();
    if (d && (!best || *d < *best)) best = d;
  }
  return best;
}

std::optional<int64_t> TimerQueue::NextWake(int64_t slack) const {
  const std::optional<int64_t> first = NextDue();
  if (!first) return first;
  int64_t wake = *first;
  for (const Timer* t : timers_) {
    auto d = t->Due();
    if (d && *d - *first <= slack) wake = std::max(wake, *d);
  }
  return wake;
}

Timer* TimerQueue::FirstDue(int64_t upTo) const {
  Timer* first = nullptr;
  for (Timer* t : timers_) {
    auto d = t->Due();
    if (d && *d <= upTo && (!first || *d < first->due_)) first = t;
  }
  return first;
}

bool TimerQueue::DeliverOne(int64_t upTo) {
  Timer* first = FirstDue(upTo);
  if (!first) return false;
  if (first->due_ > now_) now_ = first->due_;
  Deliver(*first);
  return true;
}

bool TimerQueue::ServeOne(int64_t now) {
  Timer* first = FirstDue(now);
  if (!first) return false;
  const int64_t due = first->due_;
  const int64_t at = due + first->interval_ > now ? due : now;
  if (at > now_) now_ = at;
  Deliver(*first);
  return true;
}

void TimerQueue::DeliverTick(Timer& t) { Deliver(t); }

void TimerQueue::Deliver(Timer& t) {
  // Schedule the following period before the handler runs, so that a handler that changes the
  // interval restarts the period from this moment. Periods already passed are not made up: the
  // next tick comes at the timer's first period boundary after now, so that timers whose ticks a
  // busy moment made late keep their beat with the others.
  int64_t next = t.due_ + t.interval_;
  if (next <= now_ && lateTicks_ == LateTicks::StartAfresh) {
    t.missed_ += static_cast<double>(now_ - t.due_) / t.interval_;
    next = now_ + t.interval_;
  } else if (next <= now_) {
    const int64_t passed = (now_ - t.due_) / t.interval_;
    t.missed_ += static_cast<double>(passed);
    next = t.due_ + (passed + 1) * static_cast<int64_t>(t.interval_);
  }
  t.due_ = next;
  ++t.ticks_;
  if (onTick) onTick(t);
  if (t.OnTimer) t.OnTimer();
}

}  // namespace kl
