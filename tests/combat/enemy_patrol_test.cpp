// The enemy's patrol: its 45-tick circuit, the bar above it, the walk over to a new stretch.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/scene.h"

namespace kl::test {
namespace {

struct PatrolTest : CombatScene {
  PatrolTest() { s.CurrentLevel = 4; }

  // Runs n patrol ticks; returns the enemy's Left after each and the ticks (1-based) that called out.
  std::pair<std::vector<int32_t>, std::vector<int>> Walk(int n) {
    std::vector<int32_t> lefts;
    std::vector<int> voices;
    for (int tick = 1; tick <= n; ++tick) {
      EnemyTimerTimer(f);
      lefts.push_back(E.Left);
      for (auto& [channel, file] : TakeSounds()) {
        EXPECT_EQ(channel, 2);
        EXPECT_EQ(file, "Game Sound Effects/Forest/Grizzly-Bear.mp3");
        voices.push_back(tick);
      }
    }
    return {lefts, voices};
  }
};

// The enemy's Left after tick t (1-based) of a circuit from a fresh placement at base b.
int32_t CircuitLeft(int32_t b, int t) {
  t = (t - 1) % 45 + 1;
  if (t <= 22) return b + 5 * t;
  if (t == 23) return b + 110;
  return b + 110 - 5 * (t - 23);
}

TEST_F(PatrolTest, CircuitOfFortyFiveTicksCallsOutOnlyAtTheLeftEnd) {
  for (int32_t base : {200, 0, -300, -2}) {
    SCOPED_TRACE(base);
    s.EnemyBaseX = base;
    s.EnemyPlaced = Flag::Off;
    s.EnemyReturning = Flag::Off;
    E.Left = 900;  // wherever it stood: the placement moves it
    Bar.Width = 137;
    auto [lefts, voices] = Walk(91);
    for (int t = 1; t <= 91; ++t) {
      ASSERT_EQ(lefts[t - 1], CircuitLeft(base, t)) << "tick " << t;
    }
    EXPECT_EQ(voices, (std::vector<int>{45, 90}));
    EXPECT_EQ(Bar.Left, E.Left - 19) << "the bar moves with the 99-px enemy, 19 px left of it";
    EXPECT_EQ(s.EnemyPlaced, Flag::On);
  }
}

struct CentreCase {
  int32_t enemyWidth, barWidth;
  int32_t barOffset;  // bar Left minus enemy Left
};

TEST_F(PatrolTest, PlacementCentresTheBarAndItKeepsThatOffsetAfterwards) {
  const CentreCase cases[] = {{99, 137, -19}, {301, 137, 82}, {150, 137, 7}, {139, 94, 22}, {184, 51, 67}};
  for (const CentreCase& c : cases) {
    SCOPED_TRACE(c.enemyWidth);
    E.Width = c.enemyWidth;
    Bar.Width = c.barWidth;
    s.EnemyBaseX = -7;
    s.EnemyPlaced = Flag::Off;
    s.EnemyReturning = Flag::Off;
    EnemyTimerTimer(f);
    EXPECT_EQ(E.Left, -2);
    EXPECT_EQ(Bar.Left - E.Left, c.barOffset);
    // A new level's enemy of another width and a bar made full again do not re-centre it.
    E.Width = 40;
    Bar.Width = 137;
    Walk(30);
    EXPECT_EQ(Bar.Left - E.Left, c.barOffset);
  }
}

struct NewStretchCase {
  const char* name;
  int32_t left;  // where the enemy stands when its stretch moves
  int32_t returning;
  int32_t base;       // the new stretch
  int32_t firstLeft;  // after the first tick
  int firstVoiceTick;
  int32_t voiceLeft;  // the one grid position between base and base + 4
  int32_t turnLeft;   // from then on it turns back at the one between base + 106 and base + 110
  int circuit;        // 45 ticks on the stretch's own grid, 43 on any other
};

const NewStretchCase kNewStretchCases[] = {
    {"walking out, left of the new stretch", 203, 0, 400, 208, 83, 403, 508, 43},
    {"walking out, already beyond base + 105: turns with no net move", 108, 0, 0, 108, 22, 3, 108, 43},
    {"walking out, right of the new stretch", 900, 0, 100, 900, 161, 100, 210, 45},
    {"walking back, right of the new stretch", 602, 1, 100, 597, 100, 102, 207, 43},
    {"walking back, below base + 10: calls out on the first tick", 8, 1, 0, 3, 1, 3, 108, 43},
    {"walking back into a stretch left of the window", -151, 1, -400, -156, 49, -396, -291, 43},
};

TEST_F(PatrolTest, AnEnemyNotPlacedAnewWalksIntoItsNewStretchOnItsOldGrid) {
  for (const NewStretchCase& c : kNewStretchCases) {
    SCOPED_TRACE(c.name);
    E.Left = c.left;
    Bar.Left = c.left - 30;  // an offset the placement would never give: it must be kept
    s.EnemyReturning = Flag(c.returning);
    s.EnemyBaseX = c.base;
    s.EnemyPlaced = Flag::On;
    auto [lefts, voices] = Walk(c.firstVoiceTick + c.circuit);
    EXPECT_EQ(lefts[0], c.firstLeft);
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ(voices[0], c.firstVoiceTick);
    EXPECT_EQ(lefts[c.firstVoiceTick - 1], c.voiceLeft);
    EXPECT_EQ(voices, (std::vector<int>{c.firstVoiceTick, c.firstVoiceTick + c.circuit}));
    EXPECT_EQ(*std::max_element(lefts.begin() + c.firstVoiceTick, lefts.end()), c.turnLeft);
    EXPECT_EQ(lefts.back(), c.voiceLeft);
    EXPECT_EQ(Bar.Left - E.Left, -30);
  }
}

TEST_F(PatrolTest, OnlyALivingEnemyMovesOrShows) {
  for (int32_t alive : {0, 2, -1}) {
    SCOPED_TRACE(alive);
    s.EnemyAlive = Flag(alive);
    s.EnemyPlaced = Flag::Off;
    E.Visible = false;
    E.Left = 321;
    Bar.Left = 300;
    EnemyTimerTimer(f);
    EXPECT_FALSE(E.Visible);
    EXPECT_EQ(E.Left, 321);
    EXPECT_EQ(Bar.Left, 300);
    EXPECT_EQ(s.EnemyPlaced, Flag::Off);
  }
  s.EnemyAlive = Flag::On;
  EnemyTimerTimer(f);
  EXPECT_TRUE(E.Visible);
}

TEST(PatrolReplay, StepsEveryHundredMsAndCallsOutAfterFourAndAHalfSeconds) {
  auto r = Replay(
      "set CurrentLevel 5\nset EnemyAlive 1\nset EnemyBaseX 300\n"
      "set ImageEnemy.Width 184\nset ZivotEnemy.Width 137\n"
      "wait 99\ndump\nwait 1\ndump\nwait 4399\ndump\nwait 1\ndump\n");
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(Num(d[0], "ImageEnemy", "Left"), 136);  // its design place until the first tick
  EXPECT_EQ(Num(d[1], "ImageEnemy", "Left"), 305);
  EXPECT_EQ(Num(d[1], "ZivotEnemy", "Left"), 305 + 92 - 68);
  EXPECT_EQ(Num(d[2], "ImageEnemy", "Left"), 305);
  EXPECT_EQ(Num(d[3], "ImageEnemy", "Left"), 300);
  std::vector<Json> voices;
  for (const Json& j : r.Sounds())
    if (j["sound"] == "MP2") voices.push_back(j);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0]["t"], 4500);
  EXPECT_EQ(voices[0]["file"], "Game Sound Effects/Dungeon/netopier-voice.mp3");
}

}  // namespace
}  // namespace kl::test
