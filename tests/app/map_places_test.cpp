// The map's open places as a platform sees them: where a controller's pointer may go and click.
#include <gtest/gtest.h>

#include "form/layout.h"
#include "form/map_hot_areas.h"
#include "support/fixtures.h"

namespace kl::test {
namespace {

using MapPlaces = GameFixture;

TEST_F(MapPlaces, EveryOpenLevelWhileTheMapShowsAndNoneInPlay) {
  std::vector<MapPlace> places = game.OpenMapPlaces();
  ASSERT_EQ(places.size(), std::size(kHotAreas));
  for (size_t i = 0; i < places.size(); ++i) {
    const HotArea& a = kHotAreas[i];
    EXPECT_EQ(places[i].level, a.level);
    EXPECT_TRUE(a.Contains(places[i].x, places[i].y)) << "level " << a.level;
    EXPECT_EQ(places[i].xFrom, a.xFrom);
    EXPECT_EQ(places[i].yTo, a.yTo);
    // The point a click there chooses its level by.
    game.MouseMove(places[i].x, places[i].y);
    EXPECT_EQ(game.CursorAt(places[i].x, places[i].y), Cursor::crHandPoint) << "level " << a.level;
  }
  const MapPlace level3 = places[2];
  game.MouseMove(level3.x, level3.y);
  game.Click(level3.x, level3.y);
  ASSERT_EQ(s.CurrentLevel, 3);
  EXPECT_TRUE(game.OpenMapPlaces().empty()) << "a level in play";

  // Level 3 completed: the map again, without it.
  s.ScreenNo = kScreensPerLevel;
  f.Postava.Left = kLevelExitLeft + 1;
  game.KeyDown('Q');
  ASSERT_TRUE(f.map.Visible);
  places = game.OpenMapPlaces();
  ASSERT_EQ(places.size(), 4u);
  for (const MapPlace& p : places) EXPECT_NE(p.level, 3);
}

}  // namespace
}  // namespace kl::test
