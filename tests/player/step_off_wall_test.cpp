// Stepping off the wall: the drop and its timing, the latches, the hammer on the wall, and a rise
// that meets a drop.
#include <gtest/gtest.h>

#include "form/poses.h"
#include "support/scene.h"

namespace kl::test {
namespace {

using StepOffTest = PlayerScene;

// Each key press moves the character 10 px and each drop tick lowers it 5 px. From the wall at 302
// the ground at 402 is 20 ticks away; from the ledge at 321 the 17th tick would reach 406 and is
// held at 402.
TEST_F(StepOffTest, WalkingOffTheEndDropsToTheGround) {
  struct Case {
    const char* name;
    bool ledge;
    int32_t startLeft;
    uint16_t key;
    int steps;
    int ticks;
    // Top after the last tick but one: 302 + 19 * 5 = 397 for the wall, 321 + 16 * 5 = 401 for the
    // ledge.
    int32_t topBeforeLast;
    Pose pose;
  } cases[] = {
      {"off the right end of a 100-px wall", false, 470, kKeyD, 3, 20, 397, Pose::WalkingRight},
      {"off the left end of a 100-px wall", false, 268, kKeyA, 1, 20, 397, Pose::WalkingLeft},
      {"off the left end of level 2's ledge", true, 268, kKeyA, 1, 17, 401, Pose::WalkingLeft},
      {"off the right end of level 2's ledge", true, 480, kKeyD, 2, 17, 401, Pose::WalkingRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ledge)
      LedgeAt(300);
    else
      WallAt(300);
    StandOnWall(c.startLeft);
    const int32_t wallBase = P.Top;
    for (int i = 0; i < c.steps; ++i) Key(c.key);
    const int32_t left = P.Left;
    // Touching edges already count as off: the wall spans 300 to 500, so Left 500 is clear on the
    // right and Left 258, with its right edge at 300, is clear on the left.
    ASSERT_TRUE(left >= 500 || left + 42 <= 300);

    std::vector<int32_t> tops = Ticks(c.ticks, zoskokTimer);
    // The very first tick must already sink. StandOnWall has put the tick count past the one that
    // may set a latch, so no sideways drift is mixed in.
    EXPECT_EQ(tops[0], wallBase + 5);
    EXPECT_EQ(tops[c.ticks - 2], c.topBeforeLast);
    EXPECT_EQ(tops[c.ticks - 1], 402);
    EXPECT_EQ(s.OnWall, Flag::Off);
    EXPECT_EQ(s.Jumping, Flag::Off);
    EXPECT_EQ(P.Left, left);  // no latch, so straight down
    EXPECT_EQ(Picture(), PoseFile(c.pose));
    EXPECT_EQ(s.JumpBaseTop, wallBase);  // the next jump still turns at the wall's level
  }
}

// The watch goes on as long as the character overlaps the wall: the net walk ends at Left 310, so
// 50 ticks only raise the count from 5 to 55.
TEST_F(StepOffTest, StandingOnTheWallOnlyCountsTicks) {
  WallAt(300);
  StandOnWall(300);
  Key(kKeyA);  // one column still over the wall's left end
  Key(kKeyD);
  Key(kKeyD);
  const int32_t left = P.Left;
  Ticks(50, zoskokTimer);
  EXPECT_EQ(P.Top, 302);
  EXPECT_EQ(P.Left, left);
  EXPECT_EQ(s.OnWall, Flag::On);
  EXPECT_EQ(s.StepOffTicks, 55);
}

// A latch needs OnWall, WallLanded, a count of 0 and a character wholly beside the wall. The tick
// that sets it also drifts 3 px, hence 500 to 503 and 258 to 255. At 459 the right edge is 501,
// still over the wall, so nothing is set.
TEST_F(StepOffTest, LatchesAreSetOnlyByTheFirstWatchedTick) {
  struct Case {
    const char* name;
    int32_t onWall;
    uint8_t wallLanded;
    int32_t ticksBefore;
    int32_t left;  // wall spans 300..500
    int32_t ticksAfter;
    uint8_t right, leftLatch;
    int32_t leftAfter;
  } cases[] = {
      {"first tick, wholly right", 1, 1, 0, 500, 1, 1, 0, 503},
      {"first tick, wholly left", 1, 1, 0, 258, 1, 0, 1, 255},
      {"second tick, wholly right", 1, 1, 1, 500, 2, 0, 0, 500},
      {"first tick, still over the wall", 1, 1, 0, 459, 1, 0, 0, 459},
      {"left over from an earlier level", 1, 0, 0, 500, 1, 0, 0, 500},
      {"not on the wall", 0, 1, 0, 500, 0, 0, 0, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WallAt(300);
    StandOnWall(c.left);
    // These overwrite what StandOnWall has just set, so they have to come after it.
    s.OnWall = Flag(c.onWall);
    s.WallLanded = ByteFlag(c.wallLanded);
    s.StepOffTicks = c.ticksBefore;
    // StandOnWall leaves the latches alone, so one set by the previous case would otherwise carry
    // over into this one.
    s.StepOffRight = s.StepOffLeft = ByteFlag::Off;
    zoskokTimer(f);
    EXPECT_EQ(s.StepOffTicks, c.ticksAfter);
    EXPECT_EQ(s.StepOffRight, ByteFlag(c.right));
    EXPECT_EQ(s.StepOffLeft, ByteFlag(c.leftLatch));
    EXPECT_EQ(P.Left, c.leftAfter);
  }
}

// A latch drifts the drop only when it matches the side the character is on, but it picks the pose
// either way. With both set, a drop to the right still drifts right, 500 + 20 * 3 = 560, while the
// left latch wins the pose.
TEST_F(StepOffTest, LatchesDecideTheStandingPoseAtTheEndOfEveryDrop) {
  struct Case {
    const char* name;
    uint8_t right, left;
    int32_t from;
    int32_t dx;
    const char* pose;
  } cases[] = {
      {"right latch, drop right", 1, 0, 500, 3, PoseFile(Pose::StandingRight)},
      {"left latch, drop right", 0, 1, 500, 0, PoseFile(Pose::StandingLeft)},
      {"left latch, drop left", 0, 1, 258, -3, PoseFile(Pose::StandingLeft)},
      {"both latches, drop right", 1, 1, 500, 3, PoseFile(Pose::StandingLeft)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WallAt(300);
    StandOnWall(c.from);
    s.StepOffRight = ByteFlag(c.right);
    s.StepOffLeft = ByteFlag(c.left);
    Ticks(20, zoskokTimer);
    EXPECT_EQ(P.Top, 402);
    EXPECT_EQ(P.Left, c.from + 20 * c.dx);
    EXPECT_EQ(Picture(), c.pose);
    EXPECT_EQ(s.OnWall, Flag::Off);
  }
}

// The hit itself leaves OnWall on; the next drop tick finds the character already on the ground
// line and ends the watch. With a count of 0 that tick is also the first watched one and Left 10
// is wholly left of the wall, so it sets the left latch, drifts to 7 and ends in the standing
// pose.
TEST_F(StepOffTest, HammerOnTheWallSendsTheCharacterBackAndTheWatchEnds) {
  for (int32_t ticksBefore : {5, 0}) {  // 0: the hammer came right after the landing
    SCOPED_TRACE(ticksBefore);
    WallAt(300);
    StandOnWall(400);
    s.StepOffTicks = ticksBefore;
    s.StepOffLeft = ByteFlag::Off;
    K.Left = 400;
    K.Top = 300;
    Key(kKeyQ);
    EXPECT_EQ(P.Left, 10);
    EXPECT_EQ(P.Top, 402);
    EXPECT_EQ(s.OnWall, Flag::On);

    zoskokTimer(f);
    EXPECT_EQ(P.Top, 402);
    EXPECT_EQ(s.OnWall, Flag::Off);
    EXPECT_EQ(Picture(), PoseFile(ticksBefore == 0 ? Pose::StandingLeft : Pose::WalkingLeft));
    EXPECT_EQ(s.StepOffLeft, ticksBefore == 0 ? ByteFlag::On : ByteFlag::Off);
    EXPECT_EQ(P.Left, ticksBefore == 0 ? 7 : 10);
    K.Top = -500;
  }
}

// The hammer catches the character with a jump asked for: on the wall (W and the hit in one key
// press), or in a drop with a jump already rising. The hit puts it on the ground, and the drop's
// next tick ends the watch there whichever timer ticks first: no jump follows.
TEST_F(StepOffTest, HammerHitWithAJumpAskedForEndsTheWatchInEitherTickOrder) {
  struct Case {
    const char* name;
    bool inTheDrop;
    bool jumpTicksFirst;
  } cases[] = {
      {"on the wall, the jump's tick first", false, true},
      {"on the wall, the drop's tick first", false, false},
      {"in the drop, the jump's tick first", true, true},
      {"in the drop, the drop's tick first", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WallAt(300);
    StandOnWall(400);
    s.Jumping = s.JumpFalling = Flag::Off;
    // The jump has to be rising before the hit, so it is asked for at 350 and given one tick, to
    // 345.
    if (c.inTheDrop) {
      P.Left = 520;  // wholly right of the wall, bottom below its top
      P.Top = 350;
      Key(kKeyW);
      SkokTimerTimer(f);
      ASSERT_EQ(P.Top, 345);
    }
    K.Left = P.Left;
    K.Top = 300;
    // On the wall this press both asks for the jump and meets the hammer; in the drop the jump is
    // already running. Either way Jumping is still on after the hit, which the drop's tick must
    // then clear.
    Key(kKeyW);
    K.Top = -500;
    ASSERT_EQ(P.Left, 10);
    ASSERT_EQ(P.Top, 402);
    ASSERT_EQ(s.Jumping, Flag::On);
    // The jump's tick lifts the character from 402 to 397, and the drop's tick must bring it back
    // down and end both.
    if (c.jumpTicksFirst) {
      SkokTimerTimer(f);
      EXPECT_EQ(P.Top, 397);
    }
    zoskokTimer(f);
    EXPECT_EQ(P.Top, 402);
    EXPECT_EQ(s.OnWall, Flag::Off);
    EXPECT_EQ(s.Jumping, Flag::Off);
    EXPECT_EQ(s.JumpFalling, Flag::Off);
    EXPECT_EQ(Picture(), PoseFile(Pose::WalkingLeft));
    // A jump that was merely paused would lift the character again within these ticks.
    Ticks(100, SkokTimerTimer);
    EXPECT_EQ(P.Top, 402) << "no jump after the watch has ended";
    EXPECT_EQ(s.PutDownOnWall, ByteFlag::Off);
  }
}

// Both timers move the same Top, so one tick of each takes 320 to 330. At 400 the drop's 5 px
// would pass the ground line, so it stops at 402 and ends the jump too.
TEST_F(StepOffTest, FallingJumpAndDropAddUpAndTheDropCanEndTheJump) {
  WallAt(300);
  P.Left = 500;
  P.Top = 320;
  s.OnWall = Flag::On;
  s.WallLanded = ByteFlag::On;
  s.StepOffTicks = 5;
  s.Jumping = s.JumpFalling = Flag::On;
  SkokTimerTimer(f);
  zoskokTimer(f);
  EXPECT_EQ(P.Top, 330);

  P.Top = 400;
  zoskokTimer(f);  // the drop reaches the ground first
  EXPECT_EQ(P.Top, 402);
  EXPECT_EQ(s.Jumping, Flag::Off);
  EXPECT_EQ(s.JumpFalling, Flag::On);  // waits for the next jump request
  EXPECT_EQ(s.OnWall, Flag::Off);
}

// A rise under way holds the drop: the rise reaches its apex, then both fall together.
TEST_F(StepOffTest, RiseThatMeetsADropTurnsAndLands) {
  struct Case {
    const char* name;
    bool bounce;
    bool dropTicksFirst;
    int32_t highest;
  } cases[] = {
      {"jump requested in the drop", false, false, 225},
      {"jump requested in the drop, drop ticks first", false, true, 225},
      {"bounce after a jump off the wall", true, false, 2},
      {"bounce after a jump off the wall, drop ticks first", true, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WallAt(300);
    StandOnWall(400);
    P.Left = 520;  // wholly right of the wall, bottom below its top
    if (c.bounce) {
      TrampolineAt(520);
      // 362 is where the character's feet touch the trampoline, 480 - 118.
      P.Top = 362;
      s.Bouncing = Flag::On;
      s.BounceFalling = Flag::Off;
    } else {
      P.Top = 350;
      Key(kKeyW);
    }
    void (*rise)(TForm1&) = c.bounce ? TrampolinaTimerTimer : SkokTimerTimer;
    int32_t highest = P.Top;
    int pairs = 0;
    // The limit turns a rise and a drop that cancel each other, 5 px up and 5 px down forever,
    // into a failure instead of an endless loop.
    for (; pairs < 400 && (s.OnWall == Flag::On || s.Jumping == Flag::On || s.Bouncing == Flag::On); ++pairs) {
      if (c.dropTicksFirst) {
        zoskokTimer(f);
        rise(f);
      } else {
        rise(f);
        zoskokTimer(f);
      }
      highest = std::min(highest, P.Top);
      // After one tick of each timer the full 5 px of the rise must show; a drop that was not held
      // would leave Top at 362 or 350.
      if (pairs == 0) {
        EXPECT_EQ(P.Top, c.bounce ? 357 : 345);
      }
    }
    EXPECT_LT(pairs, 400);
    EXPECT_EQ(highest, c.highest);
    EXPECT_EQ(P.Top, 402);
    EXPECT_EQ(s.OnWall, Flag::Off);
    EXPECT_EQ(s.Jumping, Flag::Off);
    EXPECT_EQ(s.Bouncing, Flag::Off);
    // A drop that ends a jump can leave its falling flag on, so both are cleared before the next
    // case.
    s.JumpFalling = s.BounceFalling = Flag::Off;
  }
}

// Ticks come every 10 ms. The key at 1005 falls between two of them, so the drop's first tick is
// at 1010, the 19th at 1190 and the 20th at 1200.
TEST(StepOffReplay, DropTakes20TicksOnTheClock) {
  ReplayResult r =
      Replay(SceneScript("set murik.Left 300\nset Postava.Left 490\nset Postava.Top 302\n"
                         "set OnWall 1\nset WallLanded 1\nset StepOffTicks 5\nset JumpBaseTop 302\n"
                         "wait 1005\nkey 68\n"  // to Left 500, off the right end
                         "wait 194\ndump\n"     // 1199: 19 ticks of the drop
                         "wait 1\ndump\n"));    // 1200: the 20th puts it down
  ASSERT_EQ(r.status, 0) << r.err;
  // The message is built only when the check fails, so the first error is not looked up in an
  // empty list.
  EXPECT_TRUE(r.Errors().empty()) << r.Errors()[0].dump();
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(Num(d[0], "Postava", "Top"), 397);
  EXPECT_EQ(Field(d[0], "OnWall"), 1);
  EXPECT_EQ(Num(d[1], "Postava", "Top"), 402);
  EXPECT_EQ(Field(d[1], "OnWall"), 0);
  EXPECT_EQ(Field(d[1], "JumpBaseTop"), 302);
  EXPECT_EQ(d[1]["sprites"]["Postava"]["Picture"], PoseFile(Pose::WalkingRight));
}

// Three ticks, at 1010, 1020 and 1030, bring Top to 317 before the jump is asked for. By 1150 it
// must be above that, which shows the rise is not cancelled by the drop; the last dump shows that
// both have ended on the ground.
TEST(StepOffReplay, JumpInTheDropDoesNotHang) {
  ReplayResult r =
      Replay(SceneScript("set murik.Left 300\nset Postava.Left 470\nset Postava.Top 302\n"
                         "set OnWall 1\nset WallLanded 1\nset StepOffTicks 5\nset JumpBaseTop 302\n"
                         "wait 1005\nkey 68\nkey 68\nkey 68\n"  // off the right end; the drop starts at 1010
                         "wait 30\nkey 87\n"                    // 1035, Top 317: a jump in mid-air
                         "wait 115\ndump\n"                     // 1150
                         "wait 2000\ndump\n"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Errors().empty()) << r.Errors()[0].dump();
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_LT(Num(d[0], "Postava", "Top"), 317);
  EXPECT_EQ(Field(d[0], "Jumping"), 1);
  EXPECT_EQ(Num(d[1], "Postava", "Top"), 402);
  EXPECT_EQ(Field(d[1], "OnWall"), 0);
  EXPECT_EQ(Field(d[1], "Jumping"), 0);
}

}  // namespace
}  // namespace kl::test
