// Walk steps against the wall and trampoline, key codes, the hammer hit and the coin pick-up.
#include <gtest/gtest.h>

#include "form/poses.h"
#include "support/scene.h"

namespace kl::test {
namespace {

using KeyboardTest = PlayerScene;

enum class Obstacle { Wall, Trampoline };

struct StepCase {
  const char* name;
  Obstacle obstacle;
  int32_t obstacleLeft;
  int32_t left, top;  // the character before the step
  uint16_t key;
  bool taken;
};

// Character 42 wide; wall 200 x 100 with its top at 420; trampoline 40 x 40 with its top at 480.
const StepCase kStepCases[] = {
    // On the ground, stepping right towards an obstacle: the gap is obstacle.Left - (left + 42).
    {"wall gap 11 is taken", Obstacle::Wall, 153, 100, 402, kKeyD, true},
    {"wall gap 10 is refused", Obstacle::Wall, 152, 100, 402, kKeyD, false},
    {"wall gap 1 is refused", Obstacle::Wall, 143, 100, 402, kKeyD, false},
    {"trampoline gap 10 steps into contact", Obstacle::Trampoline, 152, 100, 402, kKeyD, true},
    {"trampoline gap 9 is refused", Obstacle::Trampoline, 151, 100, 402, kKeyD, false},
    // On the ground, stepping left towards an obstacle: the gap is left - obstacle.Right.
    {"left, wall gap 10 steps into contact", Obstacle::Wall, 90, 300, 402, kKeyA, true},
    {"left, wall gap 9 is refused", Obstacle::Wall, 91, 300, 402, kKeyA, false},
    {"left, trampoline gap 10 steps into contact", Obstacle::Trampoline, 250, 300, 402, kKeyA, true},
    {"left, trampoline gap 9 is refused", Obstacle::Trampoline, 251, 300, 402, kKeyA, false},
    // An obstacle on the other side never refuses, touching included.
    {"left away from a touching wall", Obstacle::Wall, 142, 100, 402, kKeyA, true},
    {"left away from a touching trampoline", Obstacle::Trampoline, 142, 100, 402, kKeyA, true},
    {"right away from a touching wall", Obstacle::Wall, 100, 300, 402, kKeyD, true},
    // Standing overlapped is refused both ways.
    {"inside the wall, right", Obstacle::Wall, 300, 350, 402, kKeyD, false},
    {"inside the wall, left", Obstacle::Wall, 300, 350, 402, kKeyA, false},
    {"inside the trampoline, right", Obstacle::Trampoline, 340, 350, 402, kKeyD, false},
    {"inside the trampoline, left", Obstacle::Trampoline, 340, 350, 402, kKeyA, false},
    // On top of the wall (bottom at its top) nothing refuses.
    {"on the wall, right", Obstacle::Wall, 300, 350, 302, kKeyD, true},
    {"on the wall, left", Obstacle::Wall, 300, 350, 302, kKeyA, true},
    {"bottom at the trampoline's top", Obstacle::Trampoline, 340, 350, 362, kKeyA, true},
    // Low in the air an obstacle far to the right blocks both ways.
    {"low in the air, far wall, right", Obstacle::Wall, 900, 100, 380, kKeyD, false},
    {"low in the air, far wall, left", Obstacle::Wall, 900, 100, 380, kKeyA, false},
    {"low in the air, far trampoline, left", Obstacle::Trampoline, 900, 100, 380, kKeyA, false},
    {"low in the air, wall left of the step", Obstacle::Wall, 90, 300, 380, kKeyA, true},
    {"low in the air, wall 9 px left of the step", Obstacle::Wall, 91, 300, 380, kKeyA, false},
    {"low in the air, wall left, right step", Obstacle::Wall, 91, 300, 380, kKeyD, true},
    // Only a bottom exactly at the ground strip's top is standing: a lower one counts as air.
    {"below the ground strip's top, wall gap 11", Obstacle::Wall, 153, 100, 405, kKeyD, false},
    // Above the obstacle's top nothing refuses.
    {"high in the air, far wall, left", Obstacle::Wall, 900, 100, 300, kKeyA, true},
    {"high in the air, far wall, right", Obstacle::Wall, 900, 100, 300, kKeyD, true},
};

TEST_F(KeyboardTest, StepIsTakenOrRefusedByTheGapRules) {
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(c.name);
    if (c.obstacle == Obstacle::Wall)
      WallAt(c.obstacleLeft);
    else
      TrampolineAt(c.obstacleLeft);
    P.Left = c.left;
    P.Top = c.top;
    P.pictureFile.clear();
    s.MoveDirection = s.StepPose = s.Facing = Side::None;

    Key(c.key);

    const bool right = c.key == kKeyD;
    if (c.taken) {
      EXPECT_EQ(P.Left, c.left + (right ? 10 : -10));
      EXPECT_EQ(s.MoveDirection, right ? Side::Right : Side::Left);
      EXPECT_EQ(s.StepPose, right ? Side::Right : Side::Left);
      EXPECT_EQ(s.Facing, right ? Side::Right : Side::Left);
      EXPECT_EQ(Picture(), PoseFile(right ? Pose::WalkingRight : Pose::WalkingLeft));
    } else {
      EXPECT_EQ(P.Left, c.left);
      EXPECT_EQ(s.MoveDirection, Side::None);
      EXPECT_EQ(s.StepPose, Side::None);
      EXPECT_EQ(s.Facing, Side::None);
      EXPECT_EQ(Picture(), "");
    }
    EXPECT_EQ(P.Top, c.top);
    Place(W, -5000, 420, 200, 100);
    Place(A, -4000, 480, 40, 40);
  }
}

TEST_F(KeyboardTest, LettersMatchOnTheLowByteArrowsAndSpaceOnTheWholeCode) {
  struct Case {
    uint16_t key;
    int jumps;
    int dx;
    int shoots;
  } cases[] = {
      {kKeyW, 1, 0, 0},
      {kKeyUp, 1, 0, 0},
      {kKeyW | 0x100, 1, 0, 0},
      {kKeyW | 0xFF00, 1, 0, 0},
      {kKeyUp | 0x100, 0, 0, 0},
      {kKeyD, 0, 10, 0},
      {kKeyRight, 0, 10, 0},
      {kKeyD | 0x200, 0, 10, 0},
      {kKeyRight | 0x100, 0, 0, 0},
      {kKeyA, 0, -10, 0},
      {kKeyLeft, 0, -10, 0},
      {kKeyA | 0x100, 0, -10, 0},
      {kKeyLeft | 0x100, 0, 0, 0},
      {'w', 0, 0, 0},
      {'d', 0, 0, 0},
      {'a', 0, 0, 0},  // lower-case character codes are other keys
      {kKeySpace, 0, 0, 1},
      {kKeySpace | 0x100, 0, 0, 0},
      {kKeyQ, 0, 0, 0},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    P.Left = 500;
    s.Jumping = Flag::Off;
    s.ShotFired = Flag::Off;
    Key(c.key);
    EXPECT_EQ(s.Jumping, Flag(c.jumps));
    EXPECT_EQ(P.Left, 500 + c.dx);
    EXPECT_EQ(s.ShotFired, Flag(c.shoots));
  }
}

TEST_F(KeyboardTest, JumpRequestIsIgnoredDuringABounceOnly) {
  s.Bouncing = Flag::On;
  Key(kKeyW);
  EXPECT_EQ(s.Jumping, Flag::Off);

  // In the drop from the wall a jump may start in mid-air.
  s.Bouncing = Flag::Off;
  s.OnWall = Flag::On;
  P.Top = 350;
  Key(kKeyUp);
  EXPECT_EQ(s.Jumping, Flag::On);
  EXPECT_EQ(P.Top, 350);  // the request only sets the flag; the jump tick moves
}

TEST_F(KeyboardTest, HammerHitsInAWidenedBandBelowAFixedLine) {
  // The character spans 100..142, so the band is 95..147; the line is 360 - 118 = 242.
  struct Case {
    const char* name;
    int32_t hammerLeft, hammerTop, charTop;
    bool hit;
  } cases[] = {
      {"hammer left 4 px past the right edge", 146, 300, 402, true},
      {"hammer left 5 px past the right edge", 147, 300, 402, false},
      {"hammer right 4 px before the left edge", 96 - 55, 300, 402, true},
      {"hammer right 5 px before the left edge", 95 - 55, 300, 402, false},
      {"hammer top just below the line", 100, 243, 402, true},
      {"hammer top on the line", 100, 242, 402, false},
      {"character high in a jump", 100, 243, 250, true},
      {"character high in a jump, hammer on the line", 100, 242, 250, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    P.Left = 100;
    P.Top = c.charTop;
    K.Left = c.hammerLeft;
    K.Top = c.hammerTop;
    s.Jumping = Flag::On;
    s.JumpFalling = Flag::Off;
    s.MoveDirection = Side::Left;
    s.Bouncing = Flag::Off;

    Key(kKeyQ);  // any key at all runs the test

    EXPECT_EQ(P.Left, c.hit ? 10 : 100);
    EXPECT_EQ(P.Top, c.hit ? 402 : c.charTop);
    // Nothing else changes: the jump goes on from where the hammer put it.
    EXPECT_EQ(s.Jumping, Flag::On);
    EXPECT_EQ(s.MoveDirection, Side::Left);
    EXPECT_EQ(Picture(), "");
  }
}

TEST_F(KeyboardTest, HammerSeesThePositionAfterTheStep) {
  K.Left = 156;  // 14 px right of the character: outside the band until it steps right
  K.Top = 300;
  Key(kKeyD);
  EXPECT_EQ(P.Left, 10);
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.MoveDirection, Side::Right);  // the step itself stays done
}

TEST_F(KeyboardTest, CoinIsPickedUpOnceWhenTouched) {
  // The character spans 100..142 x 402..520.
  struct Case {
    const char* name;
    int32_t coinLeft, coinBottom;
    bool visible;
    int32_t taken;
    bool picks;
  } cases[] = {
      {"overlapping", 120, 408, true, 0, true},
      {"one column over the left edge", 100 - 127, 408, true, 0, true},
      {"touching the left edge", 100 - 128, 408, true, 0, false},
      {"touching the right edge", 142, 408, true, 0, false},
      {"bottom 24 px above the top", 120, 402 - 24, true, 0, true},
      {"bottom 25 px above the top", 120, 402 - 25, true, 0, false},
      {"far below", 120, 2000, true, 0, true},  // the character's bottom is never compared
      {"hidden", 120, 408, false, 0, false},
      {"already taken in this level", 120, 408, true, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Place(Coin, c.coinLeft, c.coinBottom - 128, 128, 128);
    Coin.Visible = c.visible;
    s.CoinTaken = Flag(c.taken);
    s.CoinCount = 6;
    f.Label1.Caption = "x 6";
    audio.opened.clear();

    Key(kKeyQ);

    EXPECT_EQ(Coin.Visible, c.visible && !c.picks);
    EXPECT_EQ(s.CoinCount, c.picks ? 7 : 6);
    EXPECT_EQ(s.CoinTaken, Flag(c.picks ? 1 : c.taken));
    EXPECT_EQ(f.Label1.Caption, c.picks ? "x 7" : "x 6");
    if (c.picks) {
      ASSERT_EQ(audio.opened.size(), 1u);
      EXPECT_EQ(audio.opened[0], std::make_pair(3, std::string("Game Sound Effects/minca.mp3")));
    } else {
      EXPECT_TRUE(audio.opened.empty());
    }
  }
}

TEST_F(KeyboardTest, StepsCarryTheCharacterPastTheLeftEdge) {
  P.Left = 5;
  Key(kKeyLeft);
  Key(kKeyLeft);
  EXPECT_EQ(P.Left, -15);
  Key(kKeyRight);
  EXPECT_EQ(P.Left, -5);
}

TEST_F(KeyboardTest, CounterOverflowIsReported) {
  Place(Coin, 120, 280, 128, 128);
  Coin.Visible = true;
  s.CoinCount = INT32_MAX;
  game.KeyDown(kKeyQ);
  EXPECT_EQ(errors, std::vector<std::string>{"Integer overflow."});
  EXPECT_FALSE(Coin.Visible);  // hidden before the count failed
  EXPECT_EQ(s.CoinCount, INT32_MAX);
  EXPECT_EQ(s.CoinTaken, Flag::Off);
}

}  // namespace
}  // namespace kl::test
