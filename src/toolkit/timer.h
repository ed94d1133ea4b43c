// Timers that tick on the window's thread, and the queue that knows when each is due.
//
// Rules: setting Interval or Enabled to the value it already has does nothing; a different value
// cancels the running period and, if the timer then runs, starts a full new period from now;
// interval 0 stops it; a tick that falls due waits until the loop is free, and periods missed
// meanwhile are not made up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kl {

class TimerQueue;

class Timer {
 public:
  Timer(TimerQueue& queue, std::string name, uint32_t interval, bool enabled = true);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& Name() const { return name_; }
  uint32_t Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  void SetInterval(uint32_t interval);
  void SetEnabled(bool enabled);

  // When the next tick falls due, if the timer runs.
  std::optional<int64_t> Due() const;

  // Ticks delivered so far, and the periods lost while the loop was busy: a tick taken late by a
  // period or more is one tick for all the periods that passed, and the timer keeps its beat (its
  // next tick comes at the first of its own period boundaries after this one). Together they
  // come to the ticks the timer would have given on an idle machine.
  uint64_t Ticks() const { return ticks_; }
  double MissedPeriods() const { return missed_; }

  std::function<void()> OnTimer;

 private:
  friend class TimerQueue;
  void Restart();
  bool Running() const { return enabled_ && interval_ != 0; }

  TimerQueue& queue_;
  std::string name_;
  uint32_t interval_;
  bool enabled_;
  int64_t due_ = 0;
  uint64_t ticks_ = 0;
  double missed_ = 0;
};

// What a timer does after a tick that came a period or more late: keeps its own beat (the game
// today), or starts its next period afresh from that tick (the game that recorded the sessions
// of format 1).
enum class LateTicks { KeepBeat, StartAfresh };

class TimerQueue {
 public:
  void SetLateTicks(LateTicks rule) { lateTicks_ = rule; }

  // Milliseconds since the window was created; the loop moves it forward.
  int64_t Now() const { return now_; }
  void SetNow(int64_t now) { now_ = now; }

  // The earliest due time of all running timers.
  std::optional<int64_t> NextDue() const;
  // When a loop that serves a tick up to `slack` ms late wakes next: the latest due time within
  // `slack` of the earliest, so that ticks falling due close together are served in one wake,
  // none of them before its time.
  std::optional<int64_t> NextWake(int64_t slack) const;

  // Delivers the one tick that falls due first at or before `upTo` (ties in creation order):
  // the clock is moved to max(now, due), the next period is scheduled (missed ones skipped)
  // and the handler runs. Returns false when no tick is due by then.
  bool DeliverOne(int64_t upTo);
  // The real loop's delivery of the tick that falls due first by `now`. The game's clock reads the
  // tick's own due time while it runs, as on the replay's clock, however late the loop serves it
  // (the loop's slack, the machine busy), so that a period its handler starts afresh keeps the
  // timers' beat. Only a tick a whole period or more late runs at `now`: the periods that passed
  // are not made up.
  bool ServeOne(int64_t now);
  // Delivers `t`'s tick now, scheduled as DeliverOne schedules it; for a session's playback, which
  // knows which ticks came. The caller checks first that the timer runs.
  void DeliverTick(Timer& t);

  // Told of every tick delivered, after the clock moved to its time and before its handler runs
  // (a session's recorder writes the ticks down).
  std::function<void(const Timer&)> onTick;

  const std::vector<Timer*>& Timers() const { return timers_; }

 private:
  friend class Timer;
  Timer* FirstDue(int64_t upTo) const;
  void Deliver(Timer& t);
  LateTicks lateTicks_ = LateTicks::KeepBeat;
  int64_t now_ = 0;
  std::vector<Timer*> timers_;  // creation order
};

}  // namespace kl
