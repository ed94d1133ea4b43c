// A pose picture or a sound that cannot be read ends the handler at its step; what came before
// stays done.
#include <gtest/gtest.h>

#include <algorithm>

#include "form/common_files.h"
#include "form/poses.h"
#include "support/scene.h"
#include "toolkit/error.h"

namespace kl::test {
namespace {

// Files are taken away from the test's own copy of the game's files.
struct MissingMovementFileTest : PlayerScene {
  void Remove(const char* file) { ASSERT_TRUE(files.Remove(file)) << file; }

  static bool IsOpenError(const std::string& shown) { return shown.rfind("Cannot open file \"", 0) == 0; }
};

TEST_F(MissingMovementFileTest, WalkingPoseEndsTheKeyBeforeTheCharacterMoves) {
  Remove(PoseFile(Pose::WalkingRight));
  K.Left = 120;
  K.Top = 300;  // low over the character: a hit if the key got that far
  s.MoveDirection = Side::Left;
  s.StepPose = Side::None;
  s.Facing = Side::Left;
  try {
    Key(kKeyD);
    ADD_FAILURE() << "the step went on without its picture";
  } catch (const GameError& e) {
    EXPECT_TRUE(IsOpenError(e.what())) << e.what();
  }
  EXPECT_EQ(P.Left, 100);
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.MoveDirection, Side::Left);
  EXPECT_EQ(s.StepPose, Side::None);
  EXPECT_EQ(s.Facing, Side::Left);

  Key(kKeyA);  // the other side still walks, and the hammer then hits
  EXPECT_EQ(P.Left, 10);
}

TEST_F(MissingMovementFileTest, CoinSoundEndsThePickUpAfterTheCount) {
  Remove(kCoinSound);
  Place(Coin, 120, 280, 128, 128);
  Coin.Visible = true;
  f.Label1.Caption = "x 0";
  EXPECT_THROW(Key(kKeyQ), GameError);
  EXPECT_FALSE(Coin.Visible);
  EXPECT_EQ(s.CoinCount, 1);
  EXPECT_EQ(s.CoinTaken, Flag::On);
  EXPECT_EQ(f.Label1.Caption, "x 0");

  Key(kKeyQ);  // not offered again
  EXPECT_EQ(s.CoinCount, 1);
}

// A trampoline that cannot be heard still throws the character: the jump ends where it met the
// trampoline, the failure comes once, and the bounce goes up and down to the ground line.
TEST_F(MissingMovementFileTest, SilentTrampolineEndsTheJumpAndTheBounceRunsItsCourse) {
  Remove(kTrampolineSound);
  TrampolineAt(120);
  P.Top = 357;
  s.Jumping = s.JumpFalling = Flag::On;
  s.MoveDirection = Side::Right;
  EXPECT_THROW(SkokTimerTimer(f), GameError);
  EXPECT_EQ(s.Bouncing, Flag::On);
  EXPECT_EQ(s.Jumping, Flag::Off);
  EXPECT_EQ(s.JumpFalling, Flag::Off);
  EXPECT_EQ(s.MoveDirection, Side::None);
  EXPECT_EQ(P.Top, 362);
  EXPECT_EQ(P.Left, 103);

  int failures = 0, ticks = 0;
  int32_t highest = P.Top;
  for (; ticks < 1000 && s.Bouncing == Flag::On; ++ticks) {
    for (void (*tick)(TForm1&) : {SkokTimerTimer, TrampolinaTimerTimer}) {
      try {
        tick(f);
      } catch (const GameError&) {
        ++failures;
      }
    }
    highest = std::min(highest, P.Top);
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(highest, 102);  // the tick that rises past 100 turns back at once
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(P.Left, 103);
  EXPECT_EQ(s.Bouncing, Flag::Off);
  EXPECT_EQ(s.Jumping, Flag::Off);
}

// On the clock: a jump straight up beside the trampoline comes down on it; one error for the
// bounce, which is over after a little more than a second, and the next bounce is reported again.
TEST_F(MissingMovementFileTest, SilentTrampolineIsReportedOncePerBounce) {
  Remove(kTrampolineSound);
  ReplayResult r = Replay(SceneScript("set Arrow.Left 720\n"
                                      "wait 1005\nkey 87\n"
                                      "wait 2000\ndump\n"
                                      "key 87\nwait 2000\ndump\n"),
                          files);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.Errors().size(), 2u);
  EXPECT_TRUE(IsOpenError(r.Errors()[0]["error"].get<std::string>())) << r.Errors()[0].dump();
  EXPECT_LT(r.Errors()[0]["t"].get<int>(), 3005);
  EXPECT_GT(r.Errors()[1]["t"].get<int>(), 3005);
  for (const Json& d : r.Dumps()) {
    EXPECT_EQ(Num(d, "Postava", "Top"), 402);
    EXPECT_EQ(Num(d, "Postava", "Left"), 700);
    EXPECT_EQ(Field(d, "Bouncing"), 0);
    EXPECT_EQ(Field(d, "Jumping"), 0);
  }
}

TEST_F(MissingMovementFileTest, LandingsSetThePositionBeforeThePose) {
  struct Case {
    const char* name;
    int32_t wallLeft, top;
    int32_t topAfter;
  } cases[] = {
      {"on the wall", 120, 297, 302},
      {"on the ground", -5000, 399, 402},
  };
  Remove(PoseFile(Pose::StandingLeft));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WallAt(c.wallLeft);
    P.Left = 100;
    P.Top = c.top;
    s.Jumping = s.JumpFalling = Flag::On;
    s.MoveDirection = Side::Left;
    s.JumpBaseTop = 402;
    EXPECT_THROW(SkokTimerTimer(f), GameError);
    EXPECT_EQ(P.Top, c.topAfter);
    EXPECT_EQ(s.MoveDirection, Side::Left);  // cleared only after the pose
    EXPECT_EQ(s.JumpBaseTop, 402);
  }
}

TEST_F(MissingMovementFileTest, BounceWithoutItsLeftPoseCreepsLeftAndNoHigher) {
  Remove(PoseFile(Pose::WalkingLeft));
  P.Left = 500;
  P.Top = 362;
  s.Bouncing = Flag::On;
  s.MoveDirection = Side::Left;
  for (int i = 0; i < 3; ++i) EXPECT_THROW(TrampolinaTimerTimer(f), GameError);
  EXPECT_EQ(P.Left, 497);
  EXPECT_EQ(P.Top, 362);
}

TEST_F(MissingMovementFileTest, BounceEndsEvenWithoutItsStandingPose) {
  Remove(PoseFile(Pose::StandingRight));
  P.Top = 397;
  s.Bouncing = s.BounceFalling = Flag::On;
  s.MoveDirection = Side::Right;
  EXPECT_THROW(TrampolinaTimerTimer(f), GameError);
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.Bouncing, Flag::Off);
  EXPECT_EQ(s.BounceFalling, Flag::Off);
  EXPECT_EQ(s.MoveDirection, Side::None);
}

TEST_F(MissingMovementFileTest, DropWithoutItsPoseDriftsButDoesNotSink) {
  Remove(PoseFile(Pose::WalkingRight));
  WallAt(300);
  StandOnWall(500);
  s.StepOffRight = ByteFlag::On;
  for (int i = 0; i < 3; ++i) EXPECT_THROW(zoskokTimer(f), GameError);
  EXPECT_EQ(P.Left, 509);
  EXPECT_EQ(P.Top, 302);
}

TEST_F(MissingMovementFileTest, DropEndWithoutItsStandingPoseKeepsTheWatch) {
  Remove(PoseFile(Pose::StandingRight));
  WallAt(300);
  StandOnWall(500);
  P.Top = 400;
  s.StepOffRight = ByteFlag::On;
  s.Jumping = s.JumpFalling = Flag::On;  // a jump coming down beside the wall
  EXPECT_THROW(zoskokTimer(f), GameError);
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.OnWall, Flag::On);
  EXPECT_EQ(s.Jumping, Flag::On);
}

}  // namespace
}  // namespace kl::test
