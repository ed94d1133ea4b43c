// The jump: its course tick by tick, the landings, the pose revert and its slower next tick.
#include <gtest/gtest.h>

#include "form/poses.h"
#include "support/scene.h"

namespace kl::test {
namespace {

using JumpTest = PlayerScene;

TEST_F(JumpTest, JumpFromTheGroundTakes33TicksAndTurnsAt322) {
  P.Left = 100;
  s.MoveDirection = Side::Right;
  s.Jumping = Flag::On;
  std::vector<int32_t> tops = Ticks(33, SkokTimerTimer);

  std::vector<int32_t> expected;
  for (int t = 1; t <= 16; ++t) expected.push_back(402 - 5 * t);
  expected.push_back(322);  // tick 17 rises to 317, passes the apex and falls back
  for (int t = 18; t <= 33; ++t) expected.push_back(322 + 5 * (t - 17));
  EXPECT_EQ(tops, expected);
  EXPECT_EQ(*std::min_element(tops.begin(), tops.end()), 322);

  EXPECT_EQ(P.Left, 100 + 102);
  EXPECT_EQ(s.Jumping, Flag::Off);
  EXPECT_EQ(s.JumpFalling, Flag::Off);
  EXPECT_EQ(s.MoveDirection, Side::None);
  EXPECT_EQ(s.JumpBaseTop, 402);
  EXPECT_EQ(Picture(), PoseFile(Pose::StandingRight));
  EXPECT_EQ(f.SkokTimer.Interval(), 10u);
}

TEST_F(JumpTest, JumpWithoutDirectionGoesStraightAndKeepsThePicture) {
  s.Jumping = Flag::On;
  Ticks(33, SkokTimerTimer);
  EXPECT_EQ(P.Left, 100);
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.Jumping, Flag::Off);
  EXPECT_EQ(Picture(), "");
}

TEST_F(JumpTest, DriftLeftShowsTheWalkingPoseOnTheWayAndStandingAtTheEnd) {
  P.Left = 500;
  s.MoveDirection = Side::Left;
  s.Jumping = Flag::On;
  SkokTimerTimer(f);
  EXPECT_EQ(P.Left, 497);
  EXPECT_EQ(Picture(), PoseFile(Pose::WalkingLeft));
  Ticks(32, SkokTimerTimer);
  EXPECT_EQ(P.Left, 500 - 102);
  EXPECT_EQ(Picture(), PoseFile(Pose::StandingLeft));
}

TEST_F(JumpTest, FallLandsOnWallTrampolineOrGroundInThatOrder) {
  // One falling tick from the given Top (the step takes it 5 px lower); MoveDirection 0.
  struct Case {
    const char* name;
    int32_t wallLeft, trampolineLeft;
    int32_t left, top;
    const char* lands;  // "wall", "trampoline", "ground" or "air"
    int32_t topAfter;
  } cases[] = {
      {"wall overlapped by one column", 141, -4000, 100, 297, "wall", 302},
      {"wall edge touching is no landing", 142, -4000, 100, 297, "air", 302},
      {"drift into the wall's side lands on top", 80, -4000, 100, 320, "wall", 302},
      {"trampoline edge touching bounces", -5000, 142, 100, 357, "trampoline", 362},
      {"trampoline right edge touching bounces", -5000, 60, 100, 357, "trampoline", 362},
      {"trampoline one column apart", -5000, 143, 100, 357, "air", 362},
      {"trampoline met deeper than its top", -5000, 120, 100, 380, "trampoline", 385},
      {"wall before trampoline", 0, 130, 100, 360, "wall", 302},
      {"ground put back at 402", -5000, -4000, 100, 399, "ground", 402},
      {"ground reached exactly", -5000, -4000, 100, 397, "ground", 402},
      {"still in the air", -5000, -4000, 100, 396, "air", 401},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WallAt(c.wallLeft);
    TrampolineAt(c.trampolineLeft);
    P.Left = c.left;
    P.Top = c.top;
    s.Jumping = Flag::On;
    s.JumpFalling = Flag::On;
    s.JumpBaseTop = 402;
    s.OnWall = s.Bouncing = Flag::Off;
    s.WallLanded = ByteFlag::Off;
    audio.opened.clear();

    SkokTimerTimer(f);

    const std::string lands = c.lands;
    EXPECT_EQ(P.Top, c.topAfter);
    EXPECT_EQ(P.Left, c.left);
    EXPECT_EQ(s.Jumping, lands == "air" ? Flag::On : Flag::Off);
    EXPECT_EQ(s.JumpFalling, lands == "air" ? Flag::On : Flag::Off);
    EXPECT_EQ(s.OnWall, lands == "wall" ? Flag::On : Flag::Off);
    EXPECT_EQ(s.WallLanded, lands == "wall" ? ByteFlag::On : ByteFlag::Off);
    EXPECT_EQ(s.Bouncing, lands == "trampoline" ? Flag::On : Flag::Off);
    // The trampoline keeps the jump's base line for the bounce.
    EXPECT_EQ(s.JumpBaseTop, lands == "wall" ? 302 : 402);
    if (lands == "trampoline") {
      ASSERT_EQ(audio.opened.size(), 1u);
      EXPECT_EQ(audio.opened[0], std::make_pair(4, std::string("Game Sound Effects/trampolina.mp3")));
    } else {
      EXPECT_TRUE(audio.opened.empty());
    }
  }
}

TEST_F(JumpTest, JumpFromTheLedgeLandsExactlyOnTheGroundLine) {
  // Level 2's ledge: standing on it the character's Top is 321, not a multiple of 5 from 402.
  LedgeAt(300);
  P.Left = 258;  // just beside the ledge, as a drop would leave it
  P.Top = 321;
  s.JumpBaseTop = 321;
  s.Jumping = Flag::On;
  std::vector<int32_t> tops = Ticks(50, SkokTimerTimer);
  EXPECT_EQ(tops[15], 241);  // tick 16
  EXPECT_EQ(tops[16], 241);  // tick 17: 236 passes the apex line 239, back to 241
  EXPECT_EQ(tops[48], 401);
  EXPECT_EQ(tops[49], 402);
  EXPECT_EQ(s.Jumping, Flag::Off);
  EXPECT_EQ(s.JumpBaseTop, 402);
}

TEST_F(JumpTest, JumpAfterADropTurnsAtTheWallsBaseLine) {
  s.JumpBaseTop = 302;  // left by standing on a 100-px wall
  s.Jumping = Flag::On;
  std::vector<int32_t> tops = Ticks(80, SkokTimerTimer);
  EXPECT_EQ(*std::min_element(tops.begin(), tops.end()), 222);  // 217 passes 220 and falls back
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.JumpBaseTop, 402);
}

TEST_F(JumpTest, FallPendingResumesAtTheNextRequest) {
  s.Jumping = Flag::Off;
  s.JumpFalling = Flag::On;  // left by a drop from the wall that ended the jump
  SkokTimerTimer(f);
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.JumpFalling, Flag::On);

  Key(kKeyW);
  SkokTimerTimer(f);
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.Jumping, Flag::Off);
  EXPECT_EQ(s.JumpFalling, Flag::Off);
}

TEST_F(JumpTest, PoseRevertShowsTheStandingPoseOfTheSide) {
  for (auto [key, standing] : {std::pair{kKeyD, Pose::StandingRight}, std::pair{kKeyA, Pose::StandingLeft}}) {
    SCOPED_TRACE(key);
    Key(key);
    EXPECT_NE(Picture(), PoseFile(standing));
    SkokTimerTimer(f);
    EXPECT_EQ(Picture(), PoseFile(standing));
    EXPECT_EQ(s.StepPose, Side::None);
    EXPECT_EQ(f.SkokTimer.Interval(), 50u);
    EXPECT_NE(s.MoveDirection, Side::None);  // kept after walking stops
    SkokTimerTimer(f);
    EXPECT_EQ(f.SkokTimer.Interval(), 10u);
  }
}

TEST(JumpReplay, JumpTakes33TicksOnTheClock) {
  // The first tick of the jump timer comes at 1000; from then on every 10 ms.
  ReplayResult r =
      Replay(SceneScript("set MoveDirection 1\n"
                         "wait 1005\nkey 87\n"
                         "wait 155\ndump\n"   // 1160: tick 16
                         "wait 10\ndump\n"    // 1170: tick 17
                         "wait 159\ndump\n"   // 1329: after tick 32
                         "wait 1\ndump\n"));  // 1330: tick 33 lands
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Errors().empty()) << r.Errors()[0].dump();
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(Num(d[0], "Postava", "Top"), 322);
  EXPECT_EQ(Num(d[1], "Postava", "Top"), 322);
  EXPECT_EQ(Num(d[2], "Postava", "Top"), 397);
  EXPECT_EQ(Field(d[2], "Jumping"), 1);
  EXPECT_EQ(Num(d[3], "Postava", "Top"), 402);
  EXPECT_EQ(Field(d[3], "Jumping"), 0);
  EXPECT_EQ(Num(d[3], "Postava", "Left"), 700 + 102);
}

TEST(JumpReplay, AStepInAJumpDelaysTheNextTickBy50Ms) {
  ReplayResult r =
      Replay(SceneScript("wait 1005\nkey 87\nkey 68\n"
                         "wait 5\ndump\n"               // 1010: tick 1 rises, drifts and reverts the pose
                         "wait 49\ndump\n"              // 1059: no tick yet
                         "wait 1\ndump\n"               // 1060: tick 2
                         "wait 10\ndump\n"              // 1070: tick 3, back at 10 ms
                         "key 113\nwait 10\ndump\n"));  // F2 takes no step: 1080, tick 4 as usual
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Errors().empty()) << r.Errors()[0].dump();
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(Num(d[0], "Postava", "Top"), 397);
  EXPECT_EQ(Num(d[0], "Postava", "Left"), 713);
  EXPECT_EQ(d[0]["sprites"]["Postava"]["Picture"], PoseFile(Pose::StandingRight));
  EXPECT_EQ(d[0]["timers"]["SkokTimer"]["Interval"], 50);
  EXPECT_EQ(Num(d[1], "Postava", "Top"), 397);
  EXPECT_EQ(Num(d[2], "Postava", "Top"), 392);
  EXPECT_EQ(d[2]["timers"]["SkokTimer"]["Interval"], 10);
  EXPECT_EQ(Num(d[3], "Postava", "Top"), 387);
  EXPECT_EQ(Num(d[4], "Postava", "Top"), 382);
}

TEST(JumpReplay, RefusedStepsDoNotSlowTheJump) {
  ReplayResult r =
      Replay(SceneScript("set murik.Left 1000\n"  // to the right: refuses steps while the character is low
                         "wait 1005\nkey 87\n"
                         "wait 5\nkey 68\nkey 65\n"  // 1010: Top 397, bottom 515 below the wall's top
                         "wait 10\ndump\n"));        // 1020: the next tick came after 10 ms
  ASSERT_EQ(r.status, 0) << r.err;
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(Num(d[0], "Postava", "Top"), 392);
  EXPECT_EQ(Num(d[0], "Postava", "Left"), 700);
  EXPECT_EQ(Field(d[0], "StepPose"), 0);
}

TEST(JumpReplay, StepPastTheRightEdgeIsNoticedAtTheNextTick) {
  ReplayResult r = Replay(
      "seed 1\nclick 250 200\n"  // level 1
      "set murik.Left -5000\nset Arrow.Left -4000\n"
      "wait 1005\nset Postava.Left 1145\nkey 68\ndump\n"
      "wait 5\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Errors().empty()) << r.Errors()[0].dump();
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(Num(d[0], "Postava", "Left"), 1155);
  EXPECT_EQ(Field(d[0], "ScreenNo"), 1);
  EXPECT_EQ(Num(d[1], "Postava", "Left"), 10);
  EXPECT_EQ(Field(d[1], "ScreenNo"), 2);
  EXPECT_EQ(Field(d[1], "MoveDirection"), 0);
  EXPECT_EQ(d[1]["sprites"]["Postava"]["Picture"], PoseFile(Pose::StandingRight));
  EXPECT_EQ(d[1]["timers"]["SkokTimer"]["Interval"], 50);
}

}  // namespace
}  // namespace kl::test
