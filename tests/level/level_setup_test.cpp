// The set-up after a click: each level's pictures, sizes and music, the common layout, which
// fields it resets and which it carries over, and where a failing file stops it.
#include <gtest/gtest.h>

#include <map>

#include "form/common_files.h"
#include "level/level_scene.h"
#include "level/level_setup.h"
#include "state/game_state_fields.h"
#include "toolkit/error.h"

namespace kl::test {
namespace {

using SetUpTest = LevelFixture;

// One level's expected look. The rows below fill it by position, so a new field needs its value at
// the same place in all five rows.
struct LevelLook {
  int level;
  const char *background, *platform, *hammer, *enemy, *wall, *music;
  // The enemy's width comes before its height, but the wall's height before its width. Level 2's
  // row reads: hammer 55 wide, enemy 301 x 116 at 384, wall 200 wide and 11 high at 439.
  int32_t hammerWidth, enemyWidth, enemyHeight, enemyTop, wallHeight, wallWidth, wallTop;
  FontColour counter;
};

const LevelLook kLooks[] = {
    {1, "1-background.jpg", "1-platform.jpg", "1-kladivo.bmp", "1-enemy1.bmp", "1-murik.bmp",
     "Game Sound Effects/Cave/cave-bcgr.mp3", 55, 99, 116, 404, 100, 200, 420, FontColour::clWhite},
    {2, "2-background.jpg", "2-platform.jpg", "2-kladivo.bmp", "2-enemy.bmp", "2-murik.bmp",
     "Game Sound Effects/Space/space-bcgr.mp3", 55, 301, 116, 384, 11, 200, 439, FontColour::clWhite},
    {3, "3-background.jpg", "3-platform.jpg", "3-kladivo.bmp", "3-enemy1.bmp", "3-murik.bmp",
     "Game Sound Effects/Beach/beach-bcgr.mp3", 125, 150, 140, 380, 100, 298, 420, FontColour::clBlack},
    {4, "4-background.jpg", "4-platform.jpg", "4-kladivo.bmp", "4-enemy1.bmp", "4-murik.bmp",
     "Game Sound Effects/Forest/forest-bcgr.mp3", 100, 139, 176, 344, 100, 81, 420, FontColour::clWhite},
    {5, "5-background.jpg", "5-platform.jpg", "5-kladivo.bmp", "5-enemy1.bmp", "5-murik.bmp",
     "Game Sound Effects/Dungeon/dungeon-bcgr.mp3", 55, 184, 140, 350, 100, 200, 420, FontColour::clWhite},
};

// EXPECT rather than ASSERT, so one bad side doesn't hide the other three; the sprite's name tells
// which call failed.
void ExpectRect(const Sprite& s, int32_t left, int32_t top, int32_t width, int32_t height) {
  EXPECT_EQ(s.Left, left) << s.name;
  EXPECT_EQ(s.Top, top) << s.name;
  EXPECT_EQ(s.Width, width) << s.name;
  EXPECT_EQ(s.Height, height) << s.name;
}

TEST_F(SetUpTest, EveryLevelGetsItsOwnPicturesSizesColourAndMusic) {
  for (const LevelLook& l : kLooks) {
    // A new game for each row: MusicPlayed lists everything opened on channel 6, so a shared game
    // would still hold the earlier levels' tracks.
    FreshGame t;
    t.Choose(l.level);
    ASSERT_TRUE(t.errors.empty()) << l.level << ": " << t.errors.front();
    TForm1& f = t.f;
    EXPECT_EQ(f.Pozadie.pictureFile, l.background);
    EXPECT_EQ(f.Platforma.pictureFile, l.platform);
    EXPECT_EQ(f.Kladivo.pictureFile, l.hammer);
    EXPECT_EQ(f.ImageEnemy.pictureFile, l.enemy);
    EXPECT_EQ(f.murik.pictureFile, l.wall);
    // The whole list is compared, so a second track opened by the same click fails too.
    EXPECT_EQ(t.MusicPlayed(), std::vector<std::string>{l.music}) << l.level;
    EXPECT_EQ(f.Kladivo.Width, l.hammerWidth) << l.level;
    EXPECT_EQ(f.ImageEnemy.Width, l.enemyWidth) << l.level;
    EXPECT_EQ(f.ImageEnemy.Height, l.enemyHeight) << l.level;
    EXPECT_EQ(f.ImageEnemy.Top, l.enemyTop) << l.level;
    EXPECT_EQ(f.murik.Height, l.wallHeight) << l.level;
    EXPECT_EQ(f.murik.Width, l.wallWidth) << l.level;
    EXPECT_EQ(f.murik.Top, l.wallTop) << l.level;
    EXPECT_EQ(f.Label1.Color, l.counter) << l.level;
  }
}

TEST_F(SetUpTest, CommonLayoutIsTheSameInEveryLevel) {
  // A size the set-up must change; 1217 x 620 below then can't be a leftover.
  f.window.Width = 900;
  f.window.Height = 300;
  // Read after the two assignments, so that only what the click adds is counted.
  const uint32_t sizeSets = f.window.OuterSizeSets;
  // Everything the set-up must turn on or show starts off or hidden.
  f.EnemyTimer.SetEnabled(false);
  f.ImageEnemy.Visible = f.ZivotEnemy.Visible = f.murik.Visible = false;
  f.ZivotEnemy.Left = 777;
  s.CoinCount = 12;
  Choose(2);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ExpectRect(f.Pozadie, 0, 0, 1200, 580);
  // The platform's top, 520, is the ground: the character ends there (402 + 118), and so does the
  // trampoline (480 + 40).
  ExpectRect(f.Platforma, 0, 520, 1200, 60);
  ExpectRect(f.Postava, 10, 402, 42, 118);
  EXPECT_EQ(f.Postava.pictureFile, "postava1right.bmp");
  EXPECT_EQ(f.Kladivo.Top, 0);
  EXPECT_EQ(f.Kladivo.Height, 159);
  EXPECT_EQ(f.Arrow.pictureFile, "arrow.jpg");
  EXPECT_EQ(f.Arrow.Top, 480);
  EXPECT_EQ(f.Arrow.Width, 40);
  EXPECT_EQ(f.Arrow.Height, 40);
  ExpectRect(f.ZivotEnemy, 777, 315, 137, 32);  // its Left waits for the enemy's first patrol tick
  EXPECT_EQ(f.ZivotEnemy.pictureFile, "zivot-enemy.jpg");
  ExpectRect(f.ImgMince, 971, 20, 143, 64);
  EXPECT_EQ(f.ImgMince.pictureFile, "mince.bmp");
  EXPECT_EQ(f.Label1.Left, 1124);
  EXPECT_EQ(f.Label1.Top, 40);
  EXPECT_EQ(f.Label1.Caption, "x 12");
  EXPECT_FALSE(f.IMGminca.Visible);
  EXPECT_TRUE(f.murik.Visible);
  EXPECT_TRUE(f.ImageEnemy.Visible);
  EXPECT_TRUE(f.ZivotEnemy.Visible);
  EXPECT_TRUE(f.EnemyTimer.Enabled());
  EXPECT_EQ(f.window.Width, 1217);
  EXPECT_EQ(f.window.Height, 620);
  EXPECT_EQ(f.window.OuterSizeSets, sizeSets + 1);  // the real window follows it, whatever its size was
  EXPECT_TRUE(f.window.DoubleBuffered);
}

// Every field set to an odd value first: the set-up must reset exactly its own and keep the rest.
TEST_F(SetUpTest, ResetsItsFieldsAndCarriesTheRestOver) {
  std::map<std::string, int32_t> before;
  int32_t odd = 41;
  for (const GameStateField& field : kGameStateFields) {
    if (field.name == "CurrentLevel" || field.name == "MouseX" || field.name == "MouseY") continue;
    // Fields with a wide range get 41, 42 and so on, different for each, so a mix-up between two
    // of them shows; the narrow ones get just 0 or 1.
    field.write(s, field.hi > 255 ? odd : odd % 2);
    ++odd;
  }
  // Chosen by hand after the loop: the set-up must bring the screen back to 1, but leave the coins
  // and the closed second level as they are.
  s.ScreenNo = 3;
  s.CoinCount = 7;
  s.LevelOpen[1] = 0;
  auto [x, y] = PlaceOf(5);
  mapMouseMove(f, x, y);
  // Taken between the move and the click, so whatever the pointer's move writes belongs to the old
  // state and only the click's changes are judged.
  for (const GameStateField& field : kGameStateFields) before[std::string(field.name)] = ReadField(s, field);
  mapClick(f);
  ASSERT_TRUE(errors.empty()) << errors.front();

  // A field missing from this list is expected to keep its value. One newly reset by the set-up
  // must be added here, or the loop below fails on it.
  const std::map<std::string, int32_t> reset = {
      {"CoinTaken", 0},       {"ScreenNo", 1},     {"MoveDirection", 0}, {"StepPose", 0},   {"Jumping", 0},
      {"JumpFalling", 0},     {"Bouncing", 0},     {"EnemyAlive", 1},    {"WallLanded", 0}, {"StepOffTicks", 0},
      {"StepOffRight", 0},    {"StepOffLeft", 0},  {"JumpBaseTop", 402}, {"Facing", 1},     {"EnemyReturning", 0},
      {"BulletDirection", 0}, {"BulletPlaced", 0}, {"CurrentLevel", 5}};
  for (const GameStateField& field : kGameStateFields) {
    const std::string name(field.name);
    if (name == "EnemyBaseX") continue;  // the placement's
    auto r = reset.find(name);
    EXPECT_EQ(ReadField(s, field), r != reset.end() ? r->second : before[name]) << name;
  }
  EXPECT_EQ(std::vector<uint8_t>(s.LevelOpen, s.LevelOpen + 5), (std::vector<uint8_t>{1, 0, 1, 1, 1}));
  // Checks the placement's result, including the EnemyBaseX skipped above, by its rule instead of
  // by exact positions.
  EXPECT_EQ(Overlaps(f), "");
}

TEST_F(SetUpTest, WithNoLevelChosenOnlyTheLevelRowIsSkipped) {
  // Not the 1 a chosen level would set, so the check below can tell that the screen was left
  // alone.
  s.ScreenNo = 2;
  const uint32_t sizeSets = f.window.OuterSizeSets;
  mapMouseMove(f, 600, 300);  // no place here
  mapClick(f);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(f.window.OuterSizeSets, sizeSets + 1);
  EXPECT_TRUE(f.map.Visible);
  EXPECT_TRUE(MusicPlayed().empty());
  EXPECT_EQ(s.ScreenNo, 2);
  EXPECT_TRUE(f.Pozadie.pictureFile.empty());
  EXPECT_TRUE(f.murik.pictureFile.empty());
  // The wall and the hammer keep the 25-px sizes the window starts with; the wall stands on the ground strip.
  EXPECT_EQ(f.murik.Width, 25);
  // 495 + 25 = 520, the platform's top.
  EXPECT_EQ(f.murik.Top, 495);
  EXPECT_EQ(f.Kladivo.Width, 25);
  EXPECT_EQ(f.Label1.Color, FontColour::clWindowText);
  EXPECT_EQ(f.Arrow.pictureFile, "arrow.jpg");
  EXPECT_EQ(s.Facing, Side::Right);
  EXPECT_EQ(Overlaps(f), "");
}

TEST_F(SetUpTest, StandingHammerShadowsTheHammerFromBeforeThePlacement) {
  // The placement may solve the overlap by moving the trampoline instead, so no single seed has to
  // move the hammer; at least one of the eight must.
  int moved = 0;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    FreshGame t;
    t.f.fixedSeed = seed;
    t.f.Arrow.Left = 500;
    t.f.Kladivo.Left = 500;  // right over the trampoline: the placement has to move one of them
    t.Choose(1);
    // The shadow already has level 1's hammer width, 55, but still the old Left, so it is set
    // after the level's sizes and before the placement.
    ExpectRect(t.f.StojateKladivo, 500, 0, 55, 159);
    if (t.f.Kladivo.Left != 500) ++moved;
  }
  EXPECT_GT(moved, 0);
}

TEST_F(SetUpTest, SameSeedGivesTheSameLayoutAndEveryClickReseeds) {
  Choose(3);
  const int32_t wall = f.murik.Left, base = s.EnemyBaseX;
  // Moved away, so that the equal value below can come only from the second click.
  f.murik.Left = 0;
  mapClick(f);  // set up again: reseeded with the same seed, so the same wall
  EXPECT_EQ(f.murik.Left, wall);
  EXPECT_EQ(s.EnemyBaseX, base);
}

// A file taken away from the test's own copy of the game's files.
using MissingFileSetUp = LevelFixture;

TEST_F(MissingFileSetUp, FailingFileStopsTheSetUpAtItsStep) {
  // What must already have happened when the file fails, in the order of the set-up's steps.
  struct Case {
    const char* missing;
    bool musicPlayed, laidOut, stateReset, counterShown;
  };
  // With arrow.jpg missing, for example, the music has been opened, but the character is still at
  // its starting 136 and Jumping is still on.
  for (Case c : {Case{"3-enemy1.bmp", false, false, false, false},
                 Case{"Game Sound Effects/Beach/beach-bcgr.mp3", false, false, false, false},
                 Case{"arrow.jpg", true, false, false, false}, Case{"zivot-enemy.jpg", true, true, true, false}}) {
    ASSERT_TRUE(files.Remove(c.missing)) << c.missing;
    FreshGame t(files);
    // Both are the opposite of what a full set-up leaves, so an unreached reset can be seen.
    t.s.Jumping = Flag::On;
    t.s.Facing = Side::Left;
    // The two halves of Choose are called apart, so the expected exception can come only from the
    // click.
    auto [x, y] = PlaceOf(3);
    mapMouseMove(t.f, x, y);
    EXPECT_THROW(mapClick(t.f), GameError) << c.missing;
    EXPECT_FALSE(t.f.map.Visible) << c.missing;  // the choice before it stays done
    EXPECT_EQ(t.s.CurrentLevel, 3);
    EXPECT_EQ(t.f.Pozadie.pictureFile, "3-background.jpg") << c.missing;
    EXPECT_EQ(t.f.Kladivo.Width, 125) << c.missing;
    EXPECT_EQ(t.MusicPlayed().size(), c.musicPlayed ? 1u : 0u) << c.missing;
    EXPECT_EQ(t.f.Postava.Left, c.laidOut ? 10 : 136) << c.missing;
    EXPECT_EQ(t.s.Jumping, c.laidOut ? Flag::Off : Flag::On) << c.missing;
    EXPECT_EQ(t.s.Facing, c.stateReset ? Side::Right : Side::Left) << c.missing;
    EXPECT_EQ(t.f.Label1.Caption, c.counterShown ? "x 0" : "Label1") << c.missing;
    // The cases share one set of files; putting this one back keeps a single file missing in the
    // next case.
    files.Put(c.missing, GameFiles().Read(c.missing));
  }
}

TEST_F(MissingFileSetUp, EndPictureThatCannotBeReadLeavesTheSceneInView) {
  ASSERT_TRUE(files.Remove(kEndPicture));
  Choose(1);
  StandAtLevelEnd();
  EXPECT_THROW(CompleteLevel(f), GameError);
  EXPECT_FALSE(f.map.Visible);
  // The level is closed and the screen reset before the picture is read, and the exception doesn't
  // undo them.
  EXPECT_EQ(s.LevelOpen[0], 0);
  EXPECT_EQ(s.ScreenNo, 1);
  // Still its starting place and size: it is stretched only once the picture has loaded.
  ExpectRect(f.black, 336, 8, 113, 89);
  EXPECT_TRUE(f.black.pictureFile.empty());
}

}  // namespace
}  // namespace kl::test
