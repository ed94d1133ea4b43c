// Timer semantics: restarts, stops, first ticks, order of simultaneous ticks, skipped periods.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "toolkit/timer.h"

namespace kl {
namespace {

struct Clock {
  TimerQueue q;
  std::vector<std::pair<std::string, int64_t>> ticks;
  std::vector<std::unique_ptr<Timer>> timers;

  Timer& Add(const std::string& name, uint32_t interval) {
    timers.push_back(std::make_unique<Timer>(q, name, interval));
    Timer& t = *timers.back();
    t.OnTimer = [this, &t] { ticks.emplace_back(t.Name(), q.Now()); };
    return t;
  }
  void RunUntil(int64_t t) {
    while (q.DeliverOne(t)) {}
    q.SetNow(t);
  }
  std::vector<int64_t> TimesOf(const std::string& name) const {
    std::vector<int64_t> out;
    for (auto& [n, t] : ticks)
      if (n == name) out.push_back(t);
    return out;
  }
};

TEST(Timer, TicksEveryIntervalFromCreation) {
  Clock c;
  c.Add("a", 1000);
  c.Add("b", 30);
  c.RunUntil(2000);
  EXPECT_EQ(c.TimesOf("a"), (std::vector<int64_t>{1000, 2000}));
  EXPECT_EQ(c.TimesOf("b").size(), 66u);
  EXPECT_EQ(c.TimesOf("b").front(), 30);
}

TEST(Timer, SettingTheSameValueKeepsThePeriodAndANewValueRestartsIt) {
  struct Case {
    const char* what;
    std::function<void(Timer&)> change;  // done at t = 25 on a 10-ms timer
    std::vector<int64_t> expected;       // ticks up to t = 60
  };
  const std::vector<Case> cases = {
      {"same interval", [](Timer& t) { t.SetInterval(10); }, {10, 20, 30, 40, 50, 60}},
      {"same enabling", [](Timer& t) { t.SetEnabled(true); }, {10, 20, 30, 40, 50, 60}},
      {"new interval", [](Timer& t) { t.SetInterval(20); }, {10, 20, 45}},
      {"interval 0 stops", [](Timer& t) { t.SetInterval(0); }, {10, 20}},
      {"disabled", [](Timer& t) { t.SetEnabled(false); }, {10, 20}},
      {"off and on again",
       [](Timer& t) {
         t.SetEnabled(false);
         t.SetEnabled(true);
       },
       {10, 20, 35, 45, 55}},
      {"50 then 10",
       [](Timer& t) {
         t.SetInterval(50);
         t.SetInterval(10);
       },
       {10, 20, 35, 45, 55}},
  };
  for (const Case& k : cases) {
    Clock c;
    Timer& t = c.Add("t", 10);
    c.RunUntil(25);
    k.change(t);
    c.RunUntil(60);
    EXPECT_EQ(c.TimesOf("t"), k.expected) << k.what;
  }
}

TEST(Timer, AHandlerThatChangesItsIntervalSetsWhenTheNextTickComes) {
  Clock c;
  Timer& t = c.Add("t", 1000);
  t.OnTimer = [&] {
    c.ticks.emplace_back("t", c.q.Now());
    t.SetInterval(c.ticks.size() == 2 ? 50 : 10);
  };
  c.RunUntil(1100);
  EXPECT_EQ(c.TimesOf("t"), (std::vector<int64_t>{1000, 1010, 1060, 1070, 1080, 1090, 1100}));
}

TEST(Timer, TicksDueTogetherComeInCreationOrder) {
  Clock c;
  c.Add("first", 10);
  c.Add("second", 5);
  c.Add("third", 10);
  c.RunUntil(10);
  std::vector<std::string> order;
  for (auto& [n, t] : c.ticks) order.push_back(n + "@" + std::to_string(t));
  EXPECT_EQ(order, (std::vector<std::string>{"second@5", "first@10", "second@10", "third@10"}));
}

// A loop that may serve a tick 2 ms late wakes once for the ticks due within 2 ms of the first,
// at the last of their due times; served then, they come in due order and, when due together,
// in creation order.
TEST(Timer, TicksDueWithinTheSlackAreServedInOneWakeInDueOrder) {
  struct Case {
    const char* name;
    std::vector<uint32_t> intervals;  // created in this order at time 0
    int64_t slack;
    std::optional<int64_t> wake;
  } cases[] = {
      {"no timer", {}, 2, std::nullopt},
      {"one timer", {10}, 2, 10},
      {"two within the slack", {11, 10}, 2, 11},
      {"the slack's edge counts", {12, 10, 11}, 2, 12},
      {"one just past the slack waits", {13, 10, 11}, 2, 11},
      {"no slack: the first alone", {11, 10}, 0, 10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Clock c;
    for (size_t i = 0; i < k.intervals.size(); ++i) c.Add("t" + std::to_string(i), k.intervals[i]);
    EXPECT_EQ(c.q.NextWake(k.slack), k.wake);
  }
  Clock c;
  c.Add("late", 12);
  c.Add("first", 10);
  c.Add("alsoFirst", 10);
  c.Add("middle", 11);
  const int64_t wake = *c.q.NextWake(2);
  c.q.SetNow(wake);
  while (c.q.DeliverOne(wake)) {}
  std::vector<std::string> order;
  for (auto& [n, t] : c.ticks) order.push_back(n);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "alsoFirst", "middle", "late"}));
  EXPECT_EQ(c.q.NextDue(), 20) << "each keeps its own period";
}

// One late tick for all the periods that passed, and then the timer's own beat again.
TEST(Timer, PeriodsMissedWhileTheLoopWasBusyAreNotMadeUp) {
  Clock c;
  c.Add("t", 10);
  c.q.SetNow(95);  // the loop was busy from 0 to 95
  while (c.q.DeliverOne(95)) {}
  EXPECT_EQ(c.TimesOf("t"), (std::vector<int64_t>{95}));
  c.RunUntil(120);
  EXPECT_EQ(c.TimesOf("t"), (std::vector<int64_t>{95, 100, 110, 120}));
}

// The real loop serves a tick up to 2 ms late by choice, and later when the machine is busy. The
// tick runs at its own due time all the same, so that a handler that starts its period afresh
// keeps the beat; only one a whole period late runs when it is served.
TEST(Timer, ATickServedLateRunsAtItsOwnTimeUnlessAPeriodPassed) {
  const struct {
    const char* what;
    uint32_t interval;
    int64_t servedAt;
    int64_t ranAt;
  } cases[] = {
      {"on time", 10, 10, 10},
      {"within the loop's slack", 10, 12, 10},
      {"late, the machine busy", 10, 19, 10},
      {"a whole period late", 10, 20, 20},
      {"a short period, two of them late", 2, 2 + 4, 6},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Clock c;
    Timer& t = c.Add("t", k.interval);
    int64_t ranAt = -1;
    t.OnTimer = [&] {
      ranAt = c.q.Now();
      t.SetInterval(k.interval + 1);  // starts its period afresh, from the moment it runs at
    };
    while (c.q.ServeOne(k.servedAt)) {}
    EXPECT_EQ(ranAt, k.ranAt);
    EXPECT_EQ(c.q.NextDue(), k.ranAt + k.interval + 1);
  }
}

// The counts the benchmark reads: ticks given, and periods that passed without one.
TEST(Timer, CountsTicksAndThePeriodsALateLoopSkipped) {
  const struct {
    const char* what;
    int64_t loopAt;  // the loop's one pass comes this late, then it runs on time until 100
    uint64_t ticks;
    double missed;
  } cases[] = {
      {"on time", 10, 10, 0},
      {"late by less than a period: nothing lost", 19, 10, 0},
      {"late by exactly one period", 20, 9, 1},
      {"late by several periods and a half", 45, 7, 3},
  };
  for (const auto& c : cases) {
    Clock clock;
    Timer& t = clock.Add("t", 10);
    clock.q.SetNow(c.loopAt);
    while (clock.q.DeliverOne(c.loopAt)) {}
    clock.RunUntil(100);
    EXPECT_EQ(t.Ticks(), c.ticks) << c.what;
    EXPECT_DOUBLE_EQ(t.MissedPeriods(), c.missed) << c.what;
    // Within the last period's phase of the 10 ticks an idle machine gives in 100 ms.
    EXPECT_GT(t.Ticks() + t.MissedPeriods(), 9.0) << c.what;
    EXPECT_LE(t.Ticks() + t.MissedPeriods(), 10.0) << c.what;
  }
}

}  // namespace
}  // namespace kl
