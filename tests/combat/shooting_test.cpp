// The shot, the bullet's flight, hits on the enemy's bar, its death and the coin it leaves.
#include <gtest/gtest.h>

#include "form/common_files.h"
#include "support/scene.h"

namespace kl::test {
namespace {

using ShotTest = CombatScene;

// The start point is the character's middle height, 402 + 118 / 2 = 461, and the edge it faces:
// 100 + 42 = 142 on the right, 100 on the left.
struct StartCase {
  int32_t facing;
  int32_t direction, startTop, startLeft;  // the character stands at Left 100, Top 402, 42 x 118
};

TEST_F(ShotTest, ShotTakesItsStartPointFromTheCharacterByFacing) {
  const StartCase cases[] = {
      {1, 1, 461, 142},  // right edge
      {2, 2, 461, 100},  // left edge
      {0, 7, -1, -2},    // no facing yet: a sound and nothing else
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.facing);
    s.Facing = Side(c.facing);
    // Marker values that no shot produces: in the case without a facing they must survive, which
    // shows that StartShot left direction and start point alone.
    s.BulletDirection = static_cast<Side>(7);
    s.BulletStartTop = -1;
    s.BulletStartLeft = -2;
    s.BulletPlaced = Flag::On;
    s.ShotFired = Flag::Off;
    // Stopped first, so that the check below proves StartShot itself switches the timer on.
    f.StrelaTimer.SetEnabled(false);
    StartShot(f);
    EXPECT_EQ(s.BulletDirection, Side(c.direction));
    EXPECT_EQ(s.BulletStartTop, c.startTop);
    EXPECT_EQ(s.BulletStartLeft, c.startLeft);
    EXPECT_EQ(s.ShotFired, Flag::On);
    // Off tells the next timer tick to put the bullet at its start point before moving it.
    EXPECT_EQ(s.BulletPlaced, Flag::Off);
    EXPECT_TRUE(f.StrelaTimer.Enabled());
    EXPECT_EQ(TakeSounds(), (std::vector<std::pair<int, std::string>>{{1, "Game Sound Effects/gun.mp3"}}));
  }
}

// The first tick both places the bullet and steps it 20 px, so the bare start point is not seen:
// 142 + 20 = 162 going right, 100 - 20 = 80 going left.
TEST_F(ShotTest, FirstShownPositionIsOneStepFromTheCharactersEdge) {
  struct {
    int32_t facing, enemyLeft, left;
    const char* picture;
  } cases[] = {{1, 5000, 162, kBulletRightPicture}, {2, -5000, 80, kBulletLeftPicture}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.facing);
    s.Facing = Side(c.facing);
    // The enemy must lie far ahead in the direction of flight. The hit test looks at one edge
    // only, so an enemy behind the bullet counts as hit at once.
    E.Left = c.enemyLeft;
    B.Visible = false;
    StartShot(f);
    StrelaTimerTimer(f);
    EXPECT_TRUE(B.Visible);
    EXPECT_EQ(B.Left, c.left);
    EXPECT_EQ(B.Top, 461);
    EXPECT_EQ(B.Width, 50);
    EXPECT_EQ(B.Height, 20);
    EXPECT_EQ(B.pictureFile, c.picture);
    EXPECT_EQ(s.BulletPlaced, Flag::On);
    // With BulletPlaced now on, this tick steps from the present position instead of going back to
    // the start point.
    StrelaTimerTimer(f);
    EXPECT_EQ(B.Left, c.facing == 1 ? 182 : 60) << "20 px a tick";
    EXPECT_EQ(B.Top, 461);
  }
}

TEST_F(ShotTest, NothingFliesBeforeTheFirstShot) {
  s.ShotFired = Flag::Off;
  // A direction alone must not move the bullet; ShotFired has to be on as well.
  s.BulletDirection = Side::Right;
  B.Left = 300;
  StrelaTimerTimer(f);
  EXPECT_EQ(B.Left, 300);
}

struct FlightCase {
  const char* name;
  int32_t direction;
  int32_t bulletLeft;  // a bullet already flying, before the tick's step
  int32_t enemyLeft;   // enemy 99 wide
  // A hit also ends the flight, so gone is true for hits as well as for bullets that left the
  // window.
  bool hit, gone;
};

// Both tests run on the position after the step. Right: 500 + 20 + 50 = 570 must exceed the
// enemy's Left, so 570 misses and 569 hits. Left: 500 - 20 = 480 must be less than the enemy's
// right edge, so 381 + 99 = 480 misses and 382 + 99 = 481 hits.
const FlightCase kFlightCases[] = {
    // Right: hit when the bullet's right edge passes the enemy's Left.
    {"right, edge reaches the enemy", 1, 500, 570, false, false},
    {"right, edge one past the enemy's Left", 1, 500, 569, true, true},
    {"right, enemy behind the bullet", 1, 500, 0, true, true},
    // Left: hit when the enemy's right edge passes the bullet's Left.
    {"left, enemy's edge reaches the bullet", 2, 500, 381, false, false},
    {"left, enemy's edge one past", 2, 500, 382, true, true},
    {"left, enemy behind the bullet", 2, 500, 2000, true, true},
    // Leaving: right once Left is beyond 1100, left once the right edge is below 0.
    {"right, step ends at 1100", 1, 1080, 9000, false, false},
    {"right, step ends at 1101", 1, 1081, 9000, false, true},
    {"left, right edge ends at 0", 2, -30, -9000, false, false},
    {"left, right edge ends at -1", 2, -31, -9000, false, true},
};

TEST_F(ShotTest, HitAndLeavingTestsAtTheirStrictBoundaries) {
  for (const FlightCase& c : kFlightCases) {
    SCOPED_TRACE(c.name);
    Place(B, c.bulletLeft, 461, 50, 20);
    B.Visible = true;
    E.Left = c.enemyLeft;
    Bar.Width = 137;
    s.ShotFired = Flag::On;
    // Marks the bullet as already in flight, so the tick steps from the Left given above and
    // ignores the saved start point.
    s.BulletPlaced = Flag::On;
    s.BulletDirection = Side(c.direction);
    StrelaTimerTimer(f);
    EXPECT_EQ(B.Left, c.bulletLeft + (c.direction == 1 ? 20 : -20)) << "the bullet stays where its step took it";
    EXPECT_EQ(Bar.Width, c.hit ? 94 : 137);
    EXPECT_EQ(B.Visible, !c.gone);
    EXPECT_EQ(s.BulletDirection, Side(c.gone ? 0 : c.direction));
    EXPECT_EQ(TakeSounds().size(), c.hit ? 1u : 0u);
  }
}

TEST_F(ShotTest, ASecondShotRestartsTheOneBulletAtTheCharacter) {
  E.Left = 5000;
  StartShot(f);
  for (int i = 0; i < 3; ++i) StrelaTimerTimer(f);
  // Start point 142 plus three steps of 20.
  ASSERT_EQ(B.Left, 202);
  P.Left = 300;
  s.Facing = Side::Left;
  // Moved to the far left before the shot turns that way; left at 5000, the enemy would count as
  // behind the bullet and be hit on the first tick.
  E.Left = -5000;
  StartShot(f);
  StrelaTimerTimer(f);
  EXPECT_EQ(B.Left, 280);
  EXPECT_EQ(s.BulletDirection, Side::Left);
  EXPECT_EQ(B.pictureFile, kBulletLeftPicture);
}

TEST_F(ShotTest, ABulletStoppedByASetUpStaysWhereItIs) {
  E.Left = 5000;
  StartShot(f);
  StrelaTimerTimer(f);
  // ShotFired stays on from the shot above, so the missing direction is what holds the bullet.
  // BulletPlaced is off, yet the ticks must not put it back at its start point either.
  s.BulletDirection = Side::None;  // as a level set-up leaves it
  s.BulletPlaced = Flag::Off;
  for (int i = 0; i < 5; ++i) StrelaTimerTimer(f);
  EXPECT_EQ(B.Left, 162);
  EXPECT_TRUE(B.Visible);
}

struct DamageCase {
  int32_t barWidth;
  int32_t after;  // 0: the hit kills
};

TEST_F(ShotTest, EachHitTakesFortyThreeAndABarOfEightySixOrLessDies) {
  // A hit kills when 43 or less would remain: 87 survives with 44, while 86 dies although 43 would
  // be left. A bar of 0 stays at 0 and does not go negative.
  const DamageCase cases[] = {{137, 94}, {94, 51}, {51, 0}, {87, 44}, {86, 0}, {44, 0}, {0, 0}};
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.barWidth);
    Bar.Width = c.barWidth;
    Bar.Left = 581;
    // A killing case hides both sprites, clears EnemyAlive and stops the patrol timer, so all of
    // it is set again for the next one.
    Bar.Visible = E.Visible = true;
    s.EnemyAlive = Flag::On;
    f.EnemyTimer.SetEnabled(true);
    // The bullet starts at 142, and its right edge passes the enemy's Left of 600 on tick 21, at
    // 142 + 420 + 50 = 612, well within the default 60 ticks.
    ShootAndFly();
    EXPECT_EQ(Bar.Width, c.after);
    EXPECT_EQ(Bar.Left, 581) << "the bar loses its right end";
    const bool dead = c.after == 0;
    EXPECT_EQ(Bar.Visible, !dead);
    EXPECT_EQ(E.Visible, !dead);
    EXPECT_EQ(s.EnemyAlive, dead ? Flag::Off : Flag::On);
    EXPECT_EQ(f.EnemyTimer.Enabled(), !dead);
    // Level 1 has no hit sound of its own: hit and death sound alike.
    EXPECT_EQ(TakeSounds(), (std::vector<std::pair<int, std::string>>{
                                {1, "Game Sound Effects/gun.mp3"}, {3, "Game Sound Effects/Cave/penguin-death.mp3"}}));
  }
}

TEST_F(ShotTest, AFullEnemyDiesOnTheThirdHit) {
  // Level 2 has different files for hit and death, so the sound list shows which of the three hits
  // killed.
  s.CurrentLevel = 2;
  std::vector<int32_t> widths;
  for (int shot = 0; shot < 3; ++shot) {
    ShootAndFly();
    widths.push_back(Bar.Width);
  }
  EXPECT_EQ(widths, (std::vector<int32_t>{94, 51, 0}));
  EXPECT_EQ(s.EnemyAlive, Flag::Off);
  EXPECT_FALSE(E.Visible);
  EXPECT_EQ(TakeSounds(), (std::vector<std::pair<int, std::string>>{{1, "Game Sound Effects/Space/laser-shot.mp3"},
                                                                    {3, "Game Sound Effects/Space/enemy-hit.mp3"},
                                                                    {1, "Game Sound Effects/Space/laser-shot.mp3"},
                                                                    {3, "Game Sound Effects/Space/enemy-hit.mp3"},
                                                                    {1, "Game Sound Effects/Space/laser-shot.mp3"},
                                                                    {3, "Game Sound Effects/Space/ufo-death.mp3"}}));
}

// The width follows the direction of the killing bullet: 287 when it flew right, 128 when it flew
// left. The height is 128 both ways.
struct CoinCase {
  int32_t screen, taken, facing;
  bool shown;
  int32_t width;
};

TEST_F(ShotTest, CoinShowsOnTheThirdScreenUnlessTakenSizedByTheKillingBullet) {
  const CoinCase cases[] = {
      {3, 0, 1, true, 287},  {3, 0, 2, true, 128},  {3, 1, 1, false, 287}, {3, 1, 2, false, 128},
      {1, 0, 1, false, 287}, {2, 0, 2, false, 128}, {4, 0, 1, false, 287},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen << " taken " << c.taken << " facing " << c.facing);
    Place(Coin, 2000, 64, 25, 25);
    Coin.Visible = false;
    // Cleared so that a picture set by an earlier case cannot satisfy the check at the end.
    Coin.pictureFile.clear();
    s.ScreenNo = c.screen;
    s.CoinTaken = Flag(c.taken);
    s.Facing = Side(c.facing);
    P.Left = c.facing == 1 ? 100 : 900;  // facing the enemy at 600
    // At 51 a single hit kills, so one shot is enough for each case.
    Bar.Width = 51;
    ShootAndFly();
    ASSERT_EQ(s.EnemyAlive, Flag::Off);
    EXPECT_EQ(Coin.Visible, c.shown);
    // Place, size and picture are set on a kill even when the coin stays hidden; screen and
    // CoinTaken decide its visibility alone.
    EXPECT_EQ(Coin.Left, 600);
    EXPECT_EQ(Coin.Top, 280);
    EXPECT_EQ(Coin.Width, c.width);
    EXPECT_EQ(Coin.Height, 128);
    EXPECT_EQ(Coin.pictureFile, kCoinPicture);
  }
}

TEST_F(ShotTest, ADeadEnemyStillStopsBulletsAndDiesAgain) {
  s.ScreenNo = 3;
  Bar.Width = 51;
  ShootAndFly();
  ASSERT_EQ(s.EnemyAlive, Flag::Off);
  ASSERT_TRUE(Coin.Visible);
  // Hidden by hand, so that its showing again can only come from the second death.
  Coin.Visible = false;
  TakeSounds();

  // From right of the hidden enemy, facing away from it: it lies behind, so the first tick hits.
  P.Left = 900;
  s.Facing = Side::Right;
  StartShot(f);
  StrelaTimerTimer(f);
  EXPECT_FALSE(B.Visible);
  EXPECT_EQ(s.BulletDirection, Side::None);
  // Start point 900 + 42 = 942 plus one step: the bullet stops where it hit, though out of sight.
  EXPECT_EQ(B.Left, 962);
  EXPECT_TRUE(Coin.Visible) << "the coin shows again";
  EXPECT_EQ(Coin.Left, 600);
  EXPECT_EQ(Coin.Width, 287);
  EXPECT_EQ(Bar.Width, 0);
  EXPECT_FALSE(E.Visible);
  EXPECT_FALSE(f.EnemyTimer.Enabled());
  EXPECT_EQ(TakeSounds(), (std::vector<std::pair<int, std::string>>{{1, "Game Sound Effects/gun.mp3"},
                                                                    {3, "Game Sound Effects/Cave/penguin-death.mp3"}}));

  // Facing it from the right: the left-flying bullet stops at its right edge, and the coin narrows.
  s.Facing = Side::Left;
  ShootAndFly();
  // From 900 in steps of 20, Left 700 is still outside the enemy's right edge at 699; the next
  // step, 680, hits.
  EXPECT_EQ(B.Left, 680);
  EXPECT_EQ(Coin.Width, 128);

  // Once this level's coin was taken, a further death leaves none.
  Coin.Visible = false;
  s.CoinTaken = Flag::On;
  ShootAndFly();
  EXPECT_FALSE(Coin.Visible);
}

// With no facing yet, the key sets ShotFired and plays the sound but gives no direction. The
// bullet therefore keeps its design place and width of 33 through ten timer ticks, instead of the
// 50 a placed bullet has.
TEST(ShotReplay, SpaceBeforeAnyLevelSoundsAndFiresNothing) {
  auto r = Replay("key 32\nwait 300\ndump\n");
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(Num(d[0], "ImageBullet", "Left"), 168);
  EXPECT_EQ(Num(d[0], "ImageBullet", "Width"), 33);
  EXPECT_EQ(Field(d[0], "BulletDirection"), 0);
  EXPECT_EQ(Field(d[0], "ShotFired"), 1);
  auto sounds = r.Sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["sound"], "MP1");
  EXPECT_EQ(sounds[0]["file"], "Game Sound Effects/gun.mp3");
  EXPECT_EQ(sounds[0]["t"], 0);
}

// The shot does not restart the bullet timer: the bullet moves on the timer's own 30-ms beat.
TEST(ShotReplay, BulletMovesTwentyPixelsOnEachThirtyMsTick) {
  // The shot comes at t 45, between the beats at 30 and 60. A timer restarted by the shot would
  // first tick at 75, so a bullet already at 162 at t 60 shows that it was not; at t 119 the next
  // beat, 120, is still to come.
  auto r = Replay(
      "set Postava.Left 100\nset Postava.Top 402\nset Postava.Width 42\nset Postava.Height 118\n"
      "set Facing 1\nset ImageEnemy.Left 5000\n"
      "wait 45\nkey 32\n"
      "wait 14\ndump\n"  // t 59
      "wait 1\ndump\n"   // t 60: put in place and one step
      "wait 30\ndump\n"  // t 90
      "wait 29\ndump\n"  // t 119
  );
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(Field(d[0], "BulletPlaced"), 0);
  EXPECT_EQ(Num(d[1], "ImageBullet", "Left"), 162);
  EXPECT_EQ(Num(d[1], "ImageBullet", "Top"), 461);
  EXPECT_EQ(Num(d[2], "ImageBullet", "Left"), 182);
  EXPECT_EQ(Num(d[3], "ImageBullet", "Left"), 182);
}

}  // namespace
}  // namespace kl::test
