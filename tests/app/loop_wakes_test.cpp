// How often the window's loop must wake for the game's six timers, on a virtual clock: the loop
// serves each tick up to 2 ms late, so the ticks of timers that keep one beat are served in one
// wake. A start-up or a level's set-up that holds the loop up for longer than a period, and the
// character's walk (which restarts the jump timer's period), must not split the timers' beats:
// else the game resting on the map wakes twice as often as its 10-ms timers need.
#include <gtest/gtest.h>

#include <algorithm>

#include "form/map_hot_areas.h"
#include "support/fixtures.h"
#include "toolkit/virtual_keys.h"

namespace kl::test {
namespace {

constexpr int64_t kSlack = 2;

// The window's loop: it wakes when the timers ask, a little late as a real wake is (0 or 1 ms,
// by a fixed pattern), and serves the ticks due by then.
struct VirtualLoop {
  Game& game;
  int64_t now = 0;
  uint32_t n = 0;
  uint64_t wakes = 0;

  void Serve() {
    if (auto due = game.NextDue(); due && *due <= now) game.RunDueTimers(now);
  }
  // Held up for `ms` (a start-up, a set-up that reads pictures), then one pass.
  void Busy(int64_t ms) {
    now += ms;
    Serve();
  }
  // Rests until `until`, counting its wakes.
  void RunUntil(int64_t until) {
    for (;;) {
      const auto wake = game.NextWake(kSlack);
      if (!wake || *wake >= until) break;
      now = std::max(now, *wake) + (++n * 7919u) % 3 / 2;
      ++wakes;
      Serve();
    }
    now = std::max(now, until);
  }
  // Wakes a second over the next 10 s.
  double WakesPerSecond() {
    const uint64_t before = wakes;
    RunUntil(now + 10000);
    return (wakes - before) / 10.0;
  }
};

// A game just created, resting on its map.
struct RestingGame {
  MemoryFiles files = GameFiles();
  RecordingAudio audio;
  ErrorReporter reporter{"kladivo", nullptr, nullptr};
  Game game{audio, files, reporter, nullptr};
  RestingGame() {
    game.FixSeed(1);
    game.Create();
  }
};

TEST(LoopWakes, OnTheMapAfterASlowStartTheLoopWakesOncePerTenMilliseconds) {
  for (const int64_t startUp : {0, 4, 37, 69, 123}) {
    SCOPED_TRACE("start-up of " + std::to_string(startUp) + " ms");
    RestingGame fresh;
    VirtualLoop loop{fresh.game};
    loop.Busy(startUp);
    loop.RunUntil(1500);  // the first ticks of the 1000-ms timers, which set their own intervals
    EXPECT_LE(loop.WakesPerSecond(), 101.0);
  }
}

TEST(LoopWakes, AfterALevelsSetUpAndAWalkTheTimersStillShareOneBeat) {
  RestingGame resting;
  Game& game = resting.game;
  VirtualLoop loop{game};
  loop.Busy(69);
  loop.RunUntil(1500);
  const HotArea& cave = kHotAreas[0];
  game.MouseMove((cave.xFrom + cave.xTo) / 2, (cave.yFrom + cave.yTo) / 2);
  game.Click((cave.xFrom + cave.xTo) / 2, (cave.yFrom + cave.yTo) / 2);
  ASSERT_EQ(GameProbe::Form(game).state.CurrentLevel, 1);
  loop.Busy(41);  // the set-up read the level's pictures and music
  // Steps with the loop's own lateness between them: each walking pose is turned back by the
  // jump timer's tick, which restarts its period (50 ms, then 10 again); and two jumps. Every
  // fifth step the loop is held up 6 ms just as that tick falls due (the machine busy with
  // something else), so that it is served later than the loop's slack.
  const Timer& jump = GameProbe::Form(game).SkokTimer;
  for (int i = 0; i < 60; ++i) {
    game.KeyDown(i % 20 == 5 ? kKeyUp : kKeyRight);
    if (i % 5 == 2) {
      loop.RunUntil(*jump.Due());
      loop.Busy(6);
    }
    loop.RunUntil(loop.now + 23 + i % 7);
  }
  loop.RunUntil(loop.now + 2000);
  // The patrol's timer was started by the click, at the click's moment: at most its 10 ticks a
  // second come on a beat of their own.
  EXPECT_LE(loop.WakesPerSecond(), 111.0);
}

}  // namespace
}  // namespace kl::test
