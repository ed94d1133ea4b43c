// The screen advance: when the jump timer's tick acts on a character past 1150, what the next
// screen resets and what it leaves, and the third screen of a level that never opens a fourth.
#include <gtest/gtest.h>

#include "level/level_scene.h"
#include "level/screen_advance.h"

namespace kl::test {
namespace {

using AdvanceTest = LevelFixture;

// The jump timer's first tick comes at 1000 ms; the advance is one of its steps.
TEST_F(AdvanceTest, ActsAtTheNextTickOfTheJumpTimerOnlyPast1150) {
  struct Case {
    const char* what;
    int level;  // 0: no level chosen, the scene behind the map
    int32_t screen, left;
    bool jumping;  // rising, drifting 3 px right per tick
    bool advances;
  };
  for (Case c : {Case{"standing at 1150", 3, 1, 1150, false, false}, Case{"standing at 1151", 3, 1, 1151, false, true},
                 Case{"second screen at 1151", 3, 2, 1151, false, true},
                 Case{"a jump drifting from 1147 to 1150", 3, 1, 1147, true, false},
                 Case{"a jump drifting from 1148 to 1151", 3, 1, 1148, true, true},
                 Case{"behind the map before any level", 0, 1, 1151, false, true},
                 Case{"third screen behind the map before any level", 0, 3, 1151, false, true},
                 Case{"third screen at 1151", 3, 3, 1151, false, false},
                 Case{"third screen, a jump drifting past 1150", 3, 3, 1149, true, false}}) {
    FreshGame t;
    if (c.level) t.Choose(c.level);
    t.s.ScreenNo = c.screen;
    t.f.Postava.Left = c.left;
    if (c.jumping) {
      t.s.Jumping = Flag::On;
      t.s.MoveDirection = Side::Right;
      t.f.Postava.Top = 380;
    }
    t.game.RunTimersUntil(999);
    EXPECT_EQ(t.s.ScreenNo, c.screen) << c.what;
    EXPECT_EQ(t.f.Postava.Left, c.left) << c.what;

    t.game.RunTimersUntil(1000);
    EXPECT_TRUE(t.errors.empty()) << c.what << ": " << t.errors.front();
    EXPECT_EQ(t.s.ScreenNo, c.advances ? c.screen + 1 : c.screen) << c.what;
    EXPECT_EQ(t.f.map.Visible, c.level == 0) << c.what;
    if (c.advances) {
      EXPECT_EQ(t.f.Postava.Left, 10) << c.what;
      EXPECT_EQ(t.f.Postava.Top, 402) << c.what;
      EXPECT_EQ(t.s.MoveDirection, Side::None) << c.what;
      EXPECT_EQ(Overlaps(t.f), "") << c.what;
    } else {
      EXPECT_EQ(t.f.Postava.Left, c.jumping ? c.left + 3 : c.left) << c.what;
    }
    EXPECT_EQ(t.s.Jumping, c.jumping ? Flag::On : Flag::Off) << c.what;  // an advance leaves the jump going
  }
}

TEST_F(AdvanceTest, RevivesTheEnemyAndLeavesTheRestAlone) {
  Choose(2);
  f.timers.SetNow(5000);
  s.ScreenNo = 2;
  f.Postava.Left = 1160;
  f.Postava.Top = 311;  // standing on a wall
  s.EnemyAlive = Flag::Off;
  f.ImageEnemy.Visible = false;
  f.EnemyTimer.SetEnabled(false);
  f.ZivotEnemy.Visible = false;
  f.ZivotEnemy.Width = 40;
  f.ZivotEnemy.Left = 333;
  f.IMGminca.Visible = true;
  s.MoveDirection = Side::Left;
  s.OnWall = Flag::On;
  s.WallLanded = ByteFlag::On;
  s.JumpBaseTop = 311;
  s.StepPose = Side::Left;
  s.Facing = Side::Left;
  s.BulletDirection = Side::Right;
  s.CoinTaken = Flag::On;
  s.CoinCount = 4;
  const Sprite wallBefore = f.murik, hammerBefore = f.Kladivo;
  audio.opened.clear();

  AdvanceScreen(f);

  EXPECT_EQ(s.ScreenNo, 3);
  EXPECT_EQ(s.EnemyAlive, Flag::On);
  EXPECT_TRUE(f.ImageEnemy.Visible);
  EXPECT_TRUE(f.ZivotEnemy.Visible);
  EXPECT_EQ(f.ZivotEnemy.Width, 137);
  EXPECT_EQ(f.ZivotEnemy.Left, 333);
  EXPECT_EQ(f.ZivotEnemy.Height, 32);
  EXPECT_TRUE(f.EnemyTimer.Enabled());
  EXPECT_EQ(f.EnemyTimer.Due(), 5100);  // a stopped patrol starts its count afresh
  EXPECT_EQ(f.Postava.Left, 10);
  EXPECT_EQ(f.Postava.Top, 402);
  EXPECT_EQ(s.MoveDirection, Side::None);
  EXPECT_EQ(Overlaps(f), "");
  // Left alone: the pose, wall and step state, the bullet, the coin and every size and picture.
  EXPECT_EQ(s.OnWall, Flag::On);
  EXPECT_EQ(s.WallLanded, ByteFlag::On);
  EXPECT_EQ(s.JumpBaseTop, 311);
  EXPECT_EQ(s.StepPose, Side::Left);
  EXPECT_EQ(s.Facing, Side::Left);
  EXPECT_EQ(s.BulletDirection, Side::Right);
  EXPECT_EQ(s.CoinTaken, Flag::On);
  EXPECT_EQ(s.CoinCount, 4);
  EXPECT_TRUE(f.IMGminca.Visible);
  EXPECT_EQ(f.murik.Top, wallBefore.Top);
  EXPECT_EQ(f.murik.Width, wallBefore.Width);
  EXPECT_EQ(f.Kladivo.Top, hammerBefore.Top);
  EXPECT_EQ(f.Kladivo.pictureFile, hammerBefore.pictureFile);
  EXPECT_TRUE(audio.opened.empty());
}

// Before any level is chosen, keys walk the hidden scene under the map (a click that chose nothing
// has laid it out). Past 1050 on its third screen every key is a "Range check error", as there is
// no level to complete; once the character is past the right edge, the fourth screen comes and
// the errors stop for good. W and Right together, every 40 ms for a minute, as a newcomer might.
TEST(AdvanceReplay, KeysBeforeAnyLevelGoOnPastTheThirdScreenAndTheErrorsStop) {
  std::string script = "seed 1\nwait 1000\nmove 600 300\nclick 600 300\n";
  for (int i = 1; i <= 1500; ++i) {
    script += "key 87\nkey 39\nwait 40\n";
    if (i % 25 == 0) script += "dump\n";
  }
  ReplayResult r = Replay(script);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto errors = r.Errors();
  ASSERT_FALSE(errors.empty()) << "the walk never reached the third screen's end";
  for (const Json& e : errors) EXPECT_EQ(e["error"], "Range check error.");
  int64_t fourthScreenAt = -1;
  for (const Json& d : r.Dumps()) {
    EXPECT_EQ(d["GameState"]["CurrentLevel"], 0);
    EXPECT_TRUE(d["sprites"]["map"]["Visible"].get<bool>());
    if (fourthScreenAt < 0 && d["GameState"]["ScreenNo"].get<int>() >= 4) fourthScreenAt = d["t"].get<int64_t>();
  }
  ASSERT_GE(fourthScreenAt, 0) << "the hidden scene never left its third screen";
  EXPECT_LT(errors.back()["t"].get<int64_t>(), fourthScreenAt);
  EXPECT_LT(fourthScreenAt, 40000) << "most of the minute passes with no error";
}

}  // namespace
}  // namespace kl::test
