// The map: where the hand shows, what a click chooses, and what completing a level brings back.
#include <gtest/gtest.h>

#include "form/form.h"
#include "level/level_scene.h"
#include "toolkit/error.h"

namespace kl::test {
namespace {

using MapTest = LevelFixture;

// A place is a rectangle with both edges included: level 1 answers from 230 to 280 across and 180
// to 220 down, so 229, 281, 179 and 221 each miss by one pixel.
TEST_F(MapTest, HandShowsExactlyOverOpenPlacesBoundsIncluded) {
  // LevelOpen counts from zero, so level n is kept at index n - 1.
  s.LevelOpen[3] = 0;  // level 4 closed
  struct Case {
    int32_t x, y;
    bool hand;
  };
  for (Case c :
       {Case{230, 180, true}, Case{280, 220, true}, Case{229, 180, false}, Case{281, 220, false}, Case{230, 179, false},
        Case{280, 221, false}, Case{1010, 540, true}, Case{820, 380, true}, Case{1000, 30, true},
        Case{1000, 181, false}, Case{330, 440, false} /* level 4, closed */, Case{600, 300, false}}) {
    mapMouseMove(f, c.x, c.y);
    EXPECT_EQ(f.map.cursor == Cursor::crHandPoint, c.hand) << c.x << "," << c.y;
    // The position is recorded even where no hand shows.
    EXPECT_EQ(s.MouseX, c.x);
    EXPECT_EQ(s.MouseY, c.y);
  }
}

// A hidden map ignores movement altogether, so the position and the hand from the last visible
// movement stay in force for whatever reads them next.
TEST_F(MapTest, HiddenMapKeepsTheLastPositionAndCursor) {
  mapMouseMove(f, 250, 200);
  f.map.Visible = false;
  mapMouseMove(f, 600, 300);
  EXPECT_EQ(s.MouseX, 250);
  EXPECT_EQ(s.MouseY, 200);
  EXPECT_EQ(f.map.cursor, Cursor::crHandPoint);
}

TEST_F(MapTest, ClickBeforeAnyMovementChoosesNothingButLaysOutUnderTheMap) {
  // Set beforehand so that the Off below proves the click ran the set-up.
  s.CoinTaken = Flag::On;
  game.Click(255, 200);  // over level 1, but no movement has told the map where the pointer is
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(f.map.Visible);
  EXPECT_EQ(s.CurrentLevel, 0);
  EXPECT_EQ(s.CoinTaken, Flag::Off);
  EXPECT_TRUE(MusicPlayed().empty());
  EXPECT_TRUE(f.window.DoubleBuffered);  // the set-up ran all the same
  EXPECT_EQ(f.Postava.Left, 10);
  EXPECT_EQ(f.Label1.Caption, "x 0");
}

// mapClick takes no coordinates; the level comes from the position and cursor that the last
// mapMouseMove left behind.
TEST_F(MapTest, ClickChoosesTheLevelUnderTheLastMovementNotUnderTheClick) {
  mapMouseMove(f, 790, 410);  // level 3
  mapClick(f);
  EXPECT_FALSE(f.map.Visible);
  EXPECT_EQ(s.CurrentLevel, 3);
  EXPECT_EQ(MusicPlayed(), std::vector<std::string>{"Game Sound Effects/Beach/beach-bcgr.mp3"});
}

TEST_F(MapTest, ClicksOnTheEndPicturesPlaceNeverReachTheMap) {
  mapMouseMove(f, 250, 200);  // a hand over level 1, so a click reaching the map would choose it
  struct Case {
    int32_t x, y;
    bool reachesMap;
  };
  // The picture's place includes its edges, 336 to 448 across and 8 to 96 down; 335, 449 and 97
  // are the first pixels past it.
  for (Case c : {Case{336, 8, false}, Case{448, 96, false}, Case{340, 20, false}, Case{335, 50, true},
                 Case{449, 50, true}, Case{400, 97, true}}) {
    // A click that gets through hides the map and changes the level, so each case needs its own
    // game.
    FreshGame fresh;
    mapMouseMove(fresh.f, 250, 200);
    fresh.s.CoinTaken = Flag::On;
    // Laying out a level draws random numbers, so an unchanged count shows that no layout took
    // place.
    const uint64_t draws = fresh.f.random.draws;
    fresh.game.Click(c.x, c.y);
    EXPECT_EQ(fresh.f.window.DoubleBuffered, c.reachesMap) << c.x << "," << c.y;
    EXPECT_EQ(fresh.s.CoinTaken, c.reachesMap ? Flag::Off : Flag::On) << c.x << "," << c.y;
    EXPECT_EQ(fresh.f.random.draws > draws, c.reachesMap) << c.x << "," << c.y;
    EXPECT_EQ(fresh.s.CurrentLevel, c.reachesMap ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST_F(MapTest, CompletionNeedsTheThirdScreenAndALeftPast1050) {
  struct Case {
    int32_t screen, left;
    bool completes;
  };
  // The limit is strict, 1050 failing and 1051 passing, and the screen must be exactly 3: a fourth
  // screen does not complete even at 1100.
  for (Case c : {Case{3, 1050, false}, Case{3, 1051, true}, Case{3, 1060, true}, Case{2, 1100, false},
                 Case{4, 1100, false}, Case{3, -20, false}}) {
    FreshGame t;
    t.Choose(3);
    t.s.ScreenNo = c.screen;
    t.f.Postava.Left = c.left;
    CompleteLevel(t.f);
    EXPECT_EQ(t.f.map.Visible, c.completes) << c.screen << " " << c.left;
    EXPECT_EQ(t.s.LevelOpen[2], c.completes ? 0 : 1) << c.screen << " " << c.left;
    EXPECT_EQ(t.s.ScreenNo, c.completes ? 1 : c.screen);
  }
}

TEST_F(MapTest, CompletingLevelsThreeThenFiveBringsTheMapBackEachTime) {
  Choose(3);
  StandAtLevelEnd();
  CompleteLevel(f);
  EXPECT_TRUE(f.map.Visible);
  EXPECT_EQ(s.CurrentLevel, 3);  // completion leaves it; only the next choice changes it

  Choose(5);
  EXPECT_FALSE(f.map.Visible);
  StandAtLevelEnd();
  CompleteLevel(f);
  EXPECT_TRUE(f.map.Visible);
  // An empty picture and the small width show that the end of the game was not triggered; 336 to
  // 448, both ends counted, is 113 pixels.
  EXPECT_TRUE(f.black.pictureFile.empty());
  EXPECT_EQ(f.black.Width, 113);

  // Levels 3 and 5 are now closed, so their places must show no hand.
  const bool hand[] = {true, true, false, true, false};
  for (int level = 1; level <= 5; ++level) {
    auto [x, y] = PlaceOf(level);
    mapMouseMove(f, x, y);
    EXPECT_EQ(f.map.cursor == Cursor::crHandPoint, hand[level - 1]) << "level " << level;
  }
  EXPECT_EQ(std::vector<uint8_t>(s.LevelOpen, s.LevelOpen + 5), (std::vector<uint8_t>{1, 1, 0, 1, 0}));
}

// Level 1 ends the game even while levels 2 to 5 are still open: the map stays hidden and the
// black picture grows to cover the scene.
TEST_F(MapTest, CompletingLevelOneFirstEndsTheGame) {
  Choose(1);
  StandAtLevelEnd();
  CompleteLevel(f);
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(f.map.Visible);
  EXPECT_EQ(f.black.pictureFile, "black.jpg");
  EXPECT_EQ(f.black.Left, 0);
  EXPECT_EQ(f.black.Top, 0);
  EXPECT_EQ(f.black.Width, 1217);
  EXPECT_EQ(f.black.Height, 620);
  EXPECT_EQ(std::vector<uint8_t>(s.LevelOpen, s.LevelOpen + 5), (std::vector<uint8_t>{0, 1, 1, 1, 1}));
}

TEST_F(MapTest, ClosedPlaceShowsNoHandAndAClickThereLaysTheLastLevelOutAgainUnderTheMap) {
  Choose(3);
  StandAtLevelEnd();
  CompleteLevel(f);
  // Moved off its starting place so that the return to 10 can only come from a new layout.
  f.Postava.Left = 700;
  // Forgets the music of the first choice, leaving only what the click below starts.
  audio.opened.clear();

  auto [x, y] = PlaceOf(3);
  mapMouseMove(f, x, y);
  EXPECT_EQ(f.map.cursor, Cursor::crDefault);
  // Without a hand the click chooses nothing, so CurrentLevel keeps its 3 and that level's layout
  // and music are used again.
  mapClick(f);
  EXPECT_TRUE(f.map.Visible);
  EXPECT_EQ(s.CurrentLevel, 3);
  EXPECT_EQ(f.Postava.Left, 10);
  EXPECT_EQ(MusicPlayed(), std::vector<std::string>{"Game Sound Effects/Beach/beach-bcgr.mp3"});
  EXPECT_EQ(f.MP6.FileName, "Game Sound Effects/Beach/beach-bcgr.mp3");
}

// The click goes by the cursor, not by LevelOpen. Completion leaves the hand as it was, and only a
// movement would refresh it, so a closed level can be entered again.
TEST_F(MapTest, ClickWithoutMovingAfterCompletionChoosesTheClosedLevelAgain) {
  Choose(4);
  StandAtLevelEnd();
  CompleteLevel(f);
  ASSERT_EQ(f.map.cursor, Cursor::crHandPoint);  // the hand of the click that chose level 4
  mapClick(f);
  EXPECT_FALSE(f.map.Visible);
  EXPECT_EQ(s.CurrentLevel, 4);
  // Choosing a closed level does not reopen it.
  EXPECT_EQ(s.LevelOpen[3], 0);
}

TEST_F(MapTest, CompletionBehindTheMapBeforeAnyChoiceIsARangeCheckError) {
  StandAtLevelEnd();
  // The second press must fail like the first, which shows that the error leaves the state as it
  // found it.
  for (int press = 0; press < 2; ++press) {
    try {
      CompleteLevel(f);
      ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
  // CurrentLevel is still 0, so there is no level to close; the error comes before the map, the
  // screen number or a flag has changed.
  EXPECT_TRUE(f.map.Visible);
  EXPECT_EQ(s.ScreenNo, 3);
  EXPECT_EQ(std::vector<uint8_t>(s.LevelOpen, s.LevelOpen + 5), (std::vector<uint8_t>{1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace kl::test
