// Pictures and sounds of the fight that cannot be read: what stays done, what is reported, how often.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "form/common_files.h"
#include "form/level_table.h"
#include "support/scene.h"
#include "toolkit/error.h"

namespace kl::test {
namespace {

// Files are taken away from the test's own copy of the game's files.
struct MissingCombatFileTest : CombatScene {
  const LevelRow& beach = *LevelRowFor(3);

  void SetUp() override { s.CurrentLevel = 3; }
  void Remove(const char* file) { ASSERT_TRUE(files.Remove(file)) << file; }
  void Restore(const char* file) { files.Put(file, test::GameFiles().Read(file)); }
  // The shot that kills the enemy on the last screen, where it leaves the coin: the enemy at 600
  // lies behind the character at 900, so the first tick hits.
  void StartKillingShotOnLastScreen() {
    s.ScreenNo = 3;
    Bar.Width = 51;
    P.Left = 900;
    StartShot(f);
  }

  // The message names the file by its full path, with the system's separators (backslashes on Windows).
  static bool Names(std::string shown, const char* file) {
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown.find(file) != std::string::npos;
  }

  void KillAndExpectTheCoinReported() {
    StartKillingShotOnLastScreen();
    f.StrelaTimer.OnTimer();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Names(errors[0], kCoinPicture)) << errors[0];
    EXPECT_EQ(s.EnemyAlive, Flag::Off);
    EXPECT_FALSE(f.EnemyTimer.Enabled());
    EXPECT_FALSE(E.Visible);
    EXPECT_EQ(Coin.Width, 287);
  }
};

TEST_F(MissingCombatFileTest, SilentLandingIsReportedOncePerFallAndTheHammerStillGoesBackUp) {
  Remove(beach.hammerLanding);
  K.Top = 360;
  f.KladivoTimer.OnTimer();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Names(errors[0], beach.hammerLanding)) << errors[0];
  EXPECT_EQ(K.Top, 0);
  for (int i = 0; i < 24; ++i) f.KladivoTimer.OnTimer();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(K.Top, 360);
  f.KladivoTimer.OnTimer();
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(K.Top, 0);
}

TEST_F(MissingCombatFileTest, UnreadableBulletIsReportedOncePerShotAndEndsTheFlight) {
  struct {
    const char* missing;
    int32_t facing, otherFacing;
  } cases[] = {{kBulletRightPicture, 1, 2}, {kBulletLeftPicture, 2, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.missing);
    Remove(c.missing);
    errors.clear();
    P.Left = 500;
    E.Left = c.facing == 1 ? 5000 : -5000;  // out of the bullet's way
    Place(B, 1, 2, 3, 4);
    B.Visible = false;
    s.Facing = Side(c.facing);
    for (int shot = 1; shot <= 2; ++shot) {
      StartShot(f);
      for (int i = 0; i < 10; ++i) f.StrelaTimer.OnTimer();
      EXPECT_EQ(errors.size(), static_cast<size_t>(shot));
      EXPECT_FALSE(B.Visible);
      EXPECT_EQ(s.BulletDirection, Side::None);
      EXPECT_EQ(B.Left, 1) << "never put at its start point";
    }
    EXPECT_TRUE(Names(errors[0], c.missing)) << errors[0];

    s.Facing = Side(c.otherFacing);  // the other picture is there: that way still flies
    E.Left = c.otherFacing == 1 ? 5000 : -5000;
    StartShot(f);
    f.StrelaTimer.OnTimer();
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(B.Visible);
    EXPECT_EQ(B.Left, c.otherFacing == 1 ? 562 : 480);
    Restore(c.missing);
  }
}

TEST_F(MissingCombatFileTest, BulletPictureIsReadOnlyWhenTheShotIsPutInPlace) {
  E.Left = 5000;
  StartShot(f);
  f.StrelaTimer.OnTimer();
  Remove(kBulletRightPicture);
  for (int i = 0; i < 5; ++i) f.StrelaTimer.OnTimer();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(B.Left, 262);
  EXPECT_TRUE(B.Visible);
  StartShot(f);  // the next shot reads it again
  f.StrelaTimer.OnTimer();
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(MissingCombatFileTest, UnreadableCoinStillCompletesTheDeathAndIsReportedAfterIt) {
  Remove(kCoinPicture);
  StartKillingShotOnLastScreen();
  TakeSounds();
  f.StrelaTimer.OnTimer();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Names(errors[0], kCoinPicture)) << errors[0];
  EXPECT_EQ(s.EnemyAlive, Flag::Off);
  EXPECT_FALSE(f.EnemyTimer.Enabled());
  EXPECT_FALSE(E.Visible);
  EXPECT_FALSE(Bar.Visible);
  EXPECT_EQ(Bar.Width, 0);
  EXPECT_TRUE(Coin.Visible);
  EXPECT_EQ(Coin.Left, 600);
  EXPECT_EQ(Coin.Top, 280);
  EXPECT_EQ(Coin.Width, 287);
  EXPECT_EQ(Coin.Height, 128);
  EXPECT_EQ(TakeSounds(), (std::vector<std::pair<int, std::string>>{{3, beach.enemyDeath}}));

  f.EnemyTimer.OnTimer();  // a patrol tick that somehow came would not bring it back
  EXPECT_FALSE(E.Visible);
  EXPECT_EQ(E.Left, 600);
}

// The coin's picture is wanted before the death sound, so its error is the one reported, however
// the death sound fails.
TEST_F(MissingCombatFileTest, UnreadableCoinAndDeathSoundReportTheCoin) {
  Remove(kCoinPicture);
  Remove(beach.enemyDeath);
  KillAndExpectTheCoinReported();
}

TEST_F(MissingCombatFileTest, UnreadableCoinAndNoMemoryForTheDeathSoundReportTheCoin) {
  Remove(kCoinPicture);
  audio.onOpen = [this](int, const std::string& path) {
    if (path == beach.enemyDeath) throw std::bad_alloc();
  };
  KillAndExpectTheCoinReported();
}

TEST_F(MissingCombatFileTest, SoundsThatCannotOpenComeAfterWhatTheyAccompany) {
  Remove(beach.enemyHit);
  Remove(beach.enemyVoice);
  P.Left = 900;
  StartShot(f);
  f.StrelaTimer.OnTimer();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(Bar.Width, 94) << "the damage stands";
  EXPECT_FALSE(B.Visible);
  EXPECT_EQ(s.BulletDirection, Side::None);

  s.EnemyReturning = Flag::On;
  E.Left = 605;
  f.EnemyTimer.OnTimer();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(s.EnemyReturning, Flag::Off) << "the enemy still turns at the left end";
  f.EnemyTimer.OnTimer();
  EXPECT_EQ(E.Left, 605);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(MissingCombatFileTest, ShotSoundThatCannotOpenFiresNothing) {
  Remove(kShotSound);
  s.ShotFired = Flag::Off;
  s.BulletDirection = Side::None;
  s.BulletPlaced = Flag::On;
  EXPECT_THROW(StartShot(f), GameError);
  EXPECT_EQ(s.ShotFired, Flag::Off);
  EXPECT_EQ(s.BulletPlaced, Flag::On);
  EXPECT_EQ(s.BulletDirection, Side::None);
}

}  // namespace
}  // namespace kl::test
