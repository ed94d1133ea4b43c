// The hammer's fall: its rhythm, the landing sound and the wall that silences it, the first ticks.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/scene.h"

namespace kl::test {
namespace {

using HammerTest = CombatScene;

std::vector<Json> OnChannel(const test::ReplayResult& r, const char* channel) {
  std::vector<Json> out;
  for (const Json& j : r.Sounds())
    if (j["sound"] == channel) out.push_back(j);
  return out;
}

const char* const kCaveLanding = "Game Sound Effects/Cave/cencul-down.mp3";

TEST_F(HammerTest, FallsFifteenPixelsATickAndLandsOnceEveryTwentyFiveTicks) {
  std::vector<int32_t> tops;
  std::vector<int> soundTicks;
  for (int tick = 1; tick <= 75; ++tick) {
    KladivoTimerTimer(f);
    tops.push_back(K.Top);
    for (auto& [channel, file] : TakeSounds()) {
      EXPECT_EQ(channel, 5);
      EXPECT_EQ(file, kCaveLanding);
      soundTicks.push_back(tick);
    }
  }
  for (int tick = 1; tick <= 75; ++tick) {
    const int inFall = tick % 25;  // the 25th tick of a fall lands and ends at the top
    EXPECT_EQ(tops[tick - 1], inFall * 15) << "tick " << tick;
  }
  EXPECT_EQ(soundTicks, (std::vector<int>{25, 50, 75}));
  EXPECT_EQ(*std::max_element(tops.begin(), tops.end()), 360);  // lower edge 519, a pixel above the ground
}

TEST_F(HammerTest, LandsOnlyOnceItsLowerEdgeIsPastTheGroundsTop) {
  struct {
    int32_t height, top, after;
    bool lands;
  } cases[] = {{160, 345, 360, false},  // lower edge ends on the ground's top line
               {161, 345, 0, true},
               {159, 360, 0, true},
               {159, -15, 0, false}};  // reaching 0 by falling is no landing
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " high from " << c.top);
    K.Height = c.height;
    K.Top = c.top;
    KladivoTimerTimer(f);
    EXPECT_EQ(K.Top, c.after);
    EXPECT_EQ(TakeSounds().size(), c.lands ? 1u : 0u);
  }
}

struct WallCase {
  const char* name;
  int32_t hammerLeft;  // hammer 55 wide; wall from 300 to 500
  bool sounds;
};

const WallCase kWallCases[] = {
    {"right edge touches the wall's left", 245, true},
    {"one column over the wall's left end", 246, false},
    {"wholly over the wall", 400, false},
    {"one column over the wall's right end", 499, false},
    {"left edge touches the wall's right", 500, true},
    {"far from the wall", 800, true},
};

TEST_F(HammerTest, OverlappingTheWallByAColumnLandsSilentlyTouchingSounds) {
  for (const WallCase& c : kWallCases) {
    SCOPED_TRACE(c.name);
    Place(W, 300, 420, 200, 100);
    K.Left = c.hammerLeft;
    K.Top = 360;
    KladivoTimerTimer(f);
    EXPECT_EQ(K.Top, 0) << "back at the top whether or not it sounded";
    EXPECT_EQ(TakeSounds().size(), c.sounds ? 1u : 0u);
  }
}

TEST_F(HammerTest, NoLevelChosenYetLandsWithoutASound) {
  s.CurrentLevel = 0;
  K.Top = 360;
  KladivoTimerTimer(f);
  EXPECT_EQ(K.Top, 0);
  EXPECT_TRUE(TakeSounds().empty());
}

// Before the first set-up the ground strip's top is 0 and the hammer 25 high: every tick lands.
TEST(HammerReplay, DesignRectanglesLandOnEveryTickUnderTheMap) {
  auto r = Replay(
      "wait 1000\ndump\n"
      "set CurrentLevel 2\n"  // a level's sound shows each landing; the rectangles stay as designed
      "wait 50\ndump\nwait 50\ndump\n");
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 3u);
  for (const Json& j : d) {
    EXPECT_EQ(Num(j, "Kladivo", "Top"), 0);
    EXPECT_EQ(Num(j, "Kladivo", "Height"), 25);
    EXPECT_EQ(Num(j, "Platforma", "Top"), 0);
  }
  auto sounds = OnChannel(r, "MP5");
  ASSERT_EQ(sounds.size(), 2u) << "one landing per tick once a level's sound exists";
  EXPECT_EQ(sounds[0]["t"], 1050);
  EXPECT_EQ(sounds[1]["t"], 1100);
  EXPECT_EQ(sounds[0]["sound"], "MP5");
  EXPECT_EQ(sounds[0]["file"], "Game Sound Effects/Space/rocket-down.mp3");
}

TEST(HammerReplay, FirstTickAfterASecondThenEveryFiftyMs) {
  auto r = Replay(
      "set Platforma.Top 520\nset Kladivo.Top 0\nset Kladivo.Height 159\nset Kladivo.Width 125\n"
      "set Kladivo.Left 700\nset murik.Left -5000\nset CurrentLevel 3\n"
      "wait 999\ndump\n"   // t 999: not yet
      "wait 1\ndump\n"     // t 1000: the first tick
      "wait 49\ndump\n"    // t 1049
      "wait 1\ndump\n"     // t 1050
      "wait 1150\ndump\n"  // t 2200: the 25th tick lands
  );
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(Num(d[0], "Kladivo", "Top"), 0);
  EXPECT_EQ(d[0]["timers"]["KladivoTimer"]["Interval"], 1000);
  EXPECT_EQ(Num(d[1], "Kladivo", "Top"), 15);
  EXPECT_EQ(d[1]["timers"]["KladivoTimer"]["Interval"], 50);
  EXPECT_EQ(Num(d[2], "Kladivo", "Top"), 15);
  EXPECT_EQ(Num(d[3], "Kladivo", "Top"), 30);
  EXPECT_EQ(Num(d[4], "Kladivo", "Top"), 0);
  auto sounds = OnChannel(r, "MP5");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["t"], 2200);
  EXPECT_EQ(sounds[0]["sound"], "MP5");
  EXPECT_EQ(sounds[0]["file"], "Game Sound Effects/Beach/coconut-down.mp3");
}

}  // namespace
}  // namespace kl::test
