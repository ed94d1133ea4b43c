// Memory that cannot be had inside a handler: reported as "Out of memory" like every other error,
// what the handler did before stays done, and the game goes on.
#include <gtest/gtest.h>

#include "form/common_files.h"
#include "memory/failing_allocator.h"
#include "support/picture_files.h"
#include "support/scene.h"

namespace kl::test {
namespace {

// Every picture of the game needs more than this for its pixels; nothing else a handler does
// comes near it.
constexpr size_t kLarge = size_t(1) << 20;
const std::vector<std::string> kOutOfMemoryOnce = {"Out of memory."};

TEST(OutOfMemoryAtStart, TheMapIsReportedAndTheWindowStillTakesInput) {
  std::vector<std::string> errors;
  RecordingAudio audio;
  ErrorReporter reporter("kladivo", nullptr, nullptr);
  reporter.onReport = [&](const std::string& shown, int64_t now) {
    errors.push_back(shown);
    reporter.BoxClosed(now);
  };
  Game game(audio, GameFiles(), reporter, nullptr);
  {
    FailLargeAllocations fail(kLarge);
    game.Create();
  }
  EXPECT_EQ(errors, kOutOfMemoryOnce);
  TForm1& f = GameProbe::Form(game);
  EXPECT_EQ(f.map.picture, nullptr);
  EXPECT_TRUE(f.window.Enabled);
  EXPECT_TRUE(f.map.Enabled);
  EXPECT_EQ(f.map.Width, 1217);
  EXPECT_EQ(f.map.Height, 620);
  EXPECT_EQ(f.state.ScreenNo, 1);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(LevelOpenAt(f.state, n), 1);

  game.MouseMove(250, 200);  // the cave's place on the map
  game.Click(250, 200);
  EXPECT_EQ(f.state.CurrentLevel, 1);
  EXPECT_NE(f.Pozadie.picture, nullptr);
  EXPECT_EQ(errors.size(), 1u);
}

using OutOfMemoryInPlay = GameFixture;

TEST_F(OutOfMemoryInPlay, ALevelsSetUpStopsAtThePictureAndTheGameGoesOn) {
  {
    game.MouseMove(250, 200);
    FailLargeAllocations fail(kLarge);
    game.Click(250, 200);
  }
  EXPECT_EQ(errors, kOutOfMemoryOnce);
  EXPECT_EQ(s.CurrentLevel, 1) << "the choice before the set-up stays done";
  EXPECT_EQ(f.Pozadie.picture, nullptr);

  game.RunTimersUntil(200);
  audio.opened.clear();
  game.KeyDown(kKeySpace);  // the window still takes keys: Space fires
  EXPECT_EQ(audio.opened, (std::vector<std::pair<int, std::string>>{{1, kShotSound}}));
  EXPECT_EQ(errors.size(), 1u);
}

// The fight in its own copy of the game's files whose bullet or coin picture is too large for the
// memory left.
struct OutOfMemoryInTheFight : CombatScene {
  void MakeLarge(const char* picture) {
    ASSERT_TRUE(files.Has(picture)) << picture;
    files.Put(picture, BitmapBytes(600, 600, Solid(600, 600, 0xFF808080)));
  }
};

TEST_F(OutOfMemoryInTheFight, TheShotIsOverAndTheNextShotTriesAgain) {
  MakeLarge(kBulletRightPicture);
  E.Left = 5000;  // out of the bullet's way
  for (size_t shot = 1; shot <= 2; ++shot) {
    StartShot(f);
    {
      FailLargeAllocations fail(kLarge);
      for (int i = 0; i < 10; ++i) f.StrelaTimer.OnTimer();
    }
    EXPECT_EQ(errors, std::vector<std::string>(shot, "Out of memory."));
    EXPECT_FALSE(B.Visible);
    EXPECT_EQ(s.BulletDirection, Side::None);
  }
  StartShot(f);
  f.StrelaTimer.OnTimer();
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_TRUE(B.Visible) << "with memory back the shot flies";
}

TEST_F(OutOfMemoryInTheFight, TheEnemyDiesCompletelyBeforeTheCoinIsReported) {
  MakeLarge(kCoinPicture);
  s.ScreenNo = 3;
  Bar.Width = 51;
  P.Left = 900;  // the enemy at 600 lies behind: the first tick hits
  StartShot(f);
  {
    FailLargeAllocations fail(kLarge);
    f.StrelaTimer.OnTimer();
  }
  EXPECT_EQ(errors, kOutOfMemoryOnce);
  EXPECT_EQ(s.EnemyAlive, Flag::Off);
  EXPECT_FALSE(E.Visible);
  EXPECT_FALSE(f.EnemyTimer.Enabled());
  EXPECT_TRUE(Coin.Visible);
  EXPECT_EQ(Coin.Top, 280);
  EXPECT_EQ(Coin.Height, 128);
}

}  // namespace
}  // namespace kl::test
