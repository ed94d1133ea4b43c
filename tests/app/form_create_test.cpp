// Start-up: the map over the whole window, the window enabled, GameState's start values.
#include <gtest/gtest.h>

#include "form/common_files.h"
#include "support/fixtures.h"

namespace kl::test {
namespace {

// Starts the game with and without its map picture and holds both to one set of start values, so a
// failed load must not leave the window or the state half set. The fixture's test reads a game
// already created; the other removes the picture, gathers reports through onReport and calls
// Create itself.
void ExpectStartState(TForm1& f) {
  EXPECT_TRUE(f.map.Enabled);
  EXPECT_EQ(f.map.Left, 0);
  EXPECT_EQ(f.map.Top, 0);
  EXPECT_EQ(f.map.Width, 1217);
  EXPECT_EQ(f.map.Height, 620);
  EXPECT_TRUE(f.window.Enabled);
  EXPECT_EQ(f.window.Width, 1217);
  EXPECT_EQ(f.window.Height, 620);
  EXPECT_FALSE(f.window.DoubleBuffered);
  EXPECT_EQ(f.state.ScreenNo, 1);
  EXPECT_EQ(f.state.CoinCount, 0);
  EXPECT_EQ(f.state.CurrentLevel, 0);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(LevelOpenAt(f.state, n), 1);
  EXPECT_EQ(f.state.Facing, Side::None);
  EXPECT_EQ(f.state.JumpBaseTop, 0);
}

using FormCreateTest = GameFixture;

TEST_F(FormCreateTest, TheMapCoversTheWindowAndTheStateIsSet) {
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(f.map.pictureFile, kMapPicture);
  ExpectStartState(f);
  // Everything else keeps its design settings.
  EXPECT_EQ(f.black.Left, 336);
  EXPECT_EQ(f.black.Width, 113);
  EXPECT_FALSE(f.Image.Visible);
  EXPECT_EQ(f.Label1.Caption, "Label1");
}

TEST(FormCreateWithoutMap, TheErrorIsReportedAndTheWindowStillWorks) {
  MemoryFiles files = GameFiles();
  ASSERT_TRUE(files.Remove(kMapPicture));
  std::vector<std::string> errors;
  {
    // The game and the reporter are destroyed at the end of this block, while errors, which the
    // callback holds by reference, lives on; a report made during destruction would be counted
    // too.
    RecordingAudio audio;
    ErrorReporter reporter("kladivo", nullptr, nullptr);
    reporter.onReport = [&](const std::string& shown, int64_t) { errors.push_back(shown); };
    Game game(audio, files, reporter, nullptr);
    game.Create();
    ExpectStartState(GameProbe::Form(game));
    EXPECT_EQ(GameProbe::Form(game).map.picture, nullptr);
  }
  // This has to be an ASSERT: with no report, errors[0] below would read past the end.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Cannot open file \"" + FullPath(kMapPicture) + "\". No such file or directory.");
}

}  // namespace
}  // namespace kl::test
