// The trampoline bounce: its course and strict apex, its 1-px drift and its standing-right end.
#include <gtest/gtest.h>

#include "form/poses.h"
#include "support/scene.h"

namespace kl::test {
namespace {

using BounceTest = PlayerScene;

TEST_F(BounceTest, BounceFrom362RisesTo102AndEndsIn113Ticks) {
  P.Top = 362;
  s.Bouncing = Flag::On;
  std::vector<int32_t> tops = Ticks(113, TrampolinaTimerTimer);
  EXPECT_EQ(tops[51], 102);   // tick 52
  EXPECT_EQ(tops[52], 102);   // tick 53 rises to 97, passes the apex line 100, falls back
  EXPECT_EQ(tops[111], 397);  // tick 112
  EXPECT_EQ(tops[112], 402);
  EXPECT_EQ(*std::min_element(tops.begin(), tops.end()), 102);
  EXPECT_EQ(s.Bouncing, Flag::Off);
  EXPECT_EQ(s.BounceFalling, Flag::Off);
  EXPECT_EQ(P.Left, 100);
  EXPECT_EQ(Picture(), PoseFile(Pose::StandingRight));

  TrampolinaTimerTimer(f);  // over: nothing moves
  EXPECT_EQ(P.Top, 402);
}

TEST_F(BounceTest, ApexTestIsStrict) {
  struct Case {
    int32_t startTop, baseTop, highest;
  } cases[] = {
      {362, 402, 102},
      {360, 402, 100},  // reaches the apex line exactly and rises once more: 95 back to 100
      {361, 402, 101},
      {362, 302, 2},  // base line left by a 100-px wall
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startTop);
    P.Top = c.startTop;
    s.JumpBaseTop = c.baseTop;
    s.Bouncing = Flag::On;
    s.BounceFalling = Flag::Off;
    std::vector<int32_t> tops = Ticks(200, TrampolinaTimerTimer);
    EXPECT_EQ(*std::min_element(tops.begin(), tops.end()), c.highest);
    EXPECT_EQ(P.Top, 402);
  }
}

TEST_F(BounceTest, DriftIsOnePixelAndOnlyLeftChangesThePicture) {
  struct Case {
    int32_t direction, dxPerTick;
    const char* picture;
  } cases[] = {
      {1, 1, ""},
      {2, -1, PoseFile(Pose::WalkingLeft)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    P.Left = 500;
    P.Top = 362;
    P.pictureFile.clear();
    s.Bouncing = Flag::On;
    s.MoveDirection = Side(c.direction);
    s.Facing = Side::Left;
    Ticks(3, TrampolinaTimerTimer);
    EXPECT_EQ(P.Left, 500 + 3 * c.dxPerTick);
    EXPECT_EQ(Picture(), c.picture);
    Ticks(110, TrampolinaTimerTimer);
    // The turning tick rises and falls, so it drifts twice: 114 steps in 113 ticks.
    EXPECT_EQ(P.Left, 500 + 114 * c.dxPerTick);
    EXPECT_EQ(P.Top, 402);
    EXPECT_EQ(s.MoveDirection, Side::None);
    EXPECT_EQ(Picture(), PoseFile(Pose::StandingRight));  // whatever the way it went
    EXPECT_EQ(s.Facing, Side::Left);
  }
}

TEST_F(BounceTest, LeftOverFallDropsStraightBackToTheGround) {
  P.Top = 362;
  s.Bouncing = Flag::On;
  s.BounceFalling = Flag::On;  // a level left during a bounce's fall
  std::vector<int32_t> tops = Ticks(8, TrampolinaTimerTimer);
  EXPECT_EQ(tops.front(), 367);
  EXPECT_EQ(tops.back(), 402);
  EXPECT_EQ(s.Bouncing, Flag::Off);
}

TEST_F(BounceTest, EndsOnTheGroundLineInsideTheWall) {
  WallAt(0);
  P.Top = 362;
  s.Bouncing = Flag::On;
  Ticks(113, TrampolinaTimerTimer);
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.Bouncing, Flag::Off);
  EXPECT_EQ(s.OnWall, Flag::Off);
}

TEST(BounceReplay, JumpOntoTheTrampolineBouncesHigh) {
  // A jump drifting right turns at 322 and meets the trampoline at 362 on its tick 25, at 1250,
  // 26 drift steps (78 px) on; the bounce timer ticks right after it in the same millisecond, so
  // that is bounce tick 1. The landing clears the drift, so the bounce goes straight up and down.
  ReplayResult r =
      Replay(SceneScript("set Arrow.Left 780\nset MoveDirection 1\n"
                         "wait 1005\nkey 87\n"
                         "wait 244\ndump\n"    // 1249
                         "wait 1\ndump\n"      // 1250
                         "wait 510\ndump\n"    // 1760: bounce tick 52
                         "wait 10\ndump\n"     // 1770: tick 53, turned
                         "wait 590\ndump\n"    // 2360: tick 112
                         "wait 10\ndump\n"));  // 2370: tick 113 ends it
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Errors().empty()) << r.Errors()[0].dump();
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(Num(d[0], "Postava", "Top"), 357);
  EXPECT_EQ(Field(d[0], "Bouncing"), 0);
  EXPECT_EQ(Num(d[1], "Postava", "Top"), 357);
  EXPECT_EQ(Field(d[1], "Bouncing"), 1);
  EXPECT_EQ(Field(d[1], "Jumping"), 0);
  EXPECT_EQ(Field(d[1], "MoveDirection"), 0);
  EXPECT_EQ(Num(d[1], "Postava", "Left"), 778);
  EXPECT_EQ(Num(d[2], "Postava", "Top"), 102);
  EXPECT_EQ(Field(d[2], "BounceFalling"), 0);
  EXPECT_EQ(Num(d[3], "Postava", "Top"), 102);
  EXPECT_EQ(Field(d[3], "BounceFalling"), 1);
  EXPECT_EQ(Num(d[4], "Postava", "Top"), 397);
  EXPECT_EQ(Num(d[5], "Postava", "Top"), 402);
  EXPECT_EQ(Field(d[5], "Bouncing"), 0);
  EXPECT_EQ(Num(d[5], "Postava", "Left"), 778);
  EXPECT_EQ(d[5]["sprites"]["Postava"]["Picture"], PoseFile(Pose::StandingRight));
  auto sounds = r.Sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["t"], 1250);
  EXPECT_EQ(sounds[0]["sound"], "MP4");
  EXPECT_EQ(sounds[0]["file"], "Game Sound Effects/trampolina.mp3");
}

}  // namespace
}  // namespace kl::test
