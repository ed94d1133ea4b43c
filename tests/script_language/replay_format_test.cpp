// The replay harness: its script commands, its JSON lines, and bad lines.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "form/map_hot_areas.h"
#include "state/game_state_fields.h"
#include "support/fixtures.h"

namespace kl::test {
namespace {

TEST(ReplayFormat, DumpShowsEveryFieldSpriteTimerAndTheWindow) {
  ReplayResult r = Replay("wait 1000 # first slow ticks\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto dumps = r.Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  const Json& d = dumps[0];
  EXPECT_EQ(d["t"], 1000);
  // Every field of the record's list by its name, and LevelOpen; nothing else.
  std::set<std::string> names = {"LevelOpen"};
  for (const GameStateField& field : kGameStateFields) names.insert(std::string(field.name));
  std::set<std::string> dumped;
  for (const auto& [name, value] : d["GameState"].items()) dumped.insert(name);
  EXPECT_EQ(dumped, names);
  EXPECT_EQ(d["GameState"].size(), std::size(kGameStateFields) + 1);
  EXPECT_EQ(d["GameState"]["ScreenNo"], 1);
  EXPECT_EQ(d["GameState"]["LevelOpen"], Json::array({1, 1, 1, 1, 1}));
  EXPECT_EQ(d["sprites"].size(), 15u);
  EXPECT_EQ(d["sprites"]["map"]["Picture"], "map.jpg");
  EXPECT_EQ(d["sprites"]["Pozadie"]["Picture"], nullptr);
  EXPECT_EQ(d["sprites"]["Image"]["Visible"], false);
  EXPECT_EQ(d["Label1"]["Caption"], "Label1");
  EXPECT_EQ(d["map"]["Enabled"], true);
  EXPECT_EQ(d["timers"].size(), 6u);
  EXPECT_EQ(d["timers"]["EnemyTimer"]["Interval"], 100);
  EXPECT_EQ(d["Form1"]["Width"], 1217);
}

TEST(ReplayFormat, SetWritesFieldsArrayEntriesSpriteAndTimerProperties) {
  ReplayResult r = Replay(
      "set CoinCount 7\nset LevelOpen[3] 0\nset WallLanded 1\nset Postava.Left -40\nset murik.Visible 0\n"
      "set SkokTimer.Interval 7\nset EnemyTimer.Enabled 0\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json d = r.Dumps().at(0);
  EXPECT_EQ(d["GameState"]["CoinCount"], 7);
  EXPECT_EQ(d["GameState"]["LevelOpen"], Json::array({1, 1, 0, 1, 1}));
  EXPECT_EQ(d["GameState"]["WallLanded"], 1);
  EXPECT_EQ(d["sprites"]["Postava"]["Left"], -40);
  EXPECT_EQ(d["sprites"]["murik"]["Visible"], false);
  EXPECT_EQ(d["timers"]["SkokTimer"]["Interval"], 7);
  EXPECT_EQ(d["timers"]["EnemyTimer"]["Enabled"], false);
  EXPECT_EQ(d["timers"]["EnemyTimer"]["Interval"], 100);
}

// Each field is written and read back under its own name: a field dumped from another member, or
// set into another, shows a value that is not its own.
TEST(ReplayFormat, EveryFieldIsSetAndDumpedUnderItsOwnName) {
  std::string script;
  int32_t value = 0;
  for (const GameStateField& field : kGameStateFields) {
    ++value;  // 1.. fits the one-byte fields too
    script += "set " + std::string(field.name) + " " + std::to_string(value) + "\n";
  }
  script += "dump\n";
  ReplayResult r = Replay(script);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json d = r.Dumps().at(0);
  value = 0;
  for (const GameStateField& field : kGameStateFields) {
    ++value;
    EXPECT_EQ(d["GameState"][std::string(field.name)], value) << field.name;
  }
}

// The end-to-end suite finds the map's places through this line instead of a copy of the table.
TEST(ReplayFormat, TablesGiveTheMapsHotAreasAsTheGameUsesThem) {
  ReplayResult r = Replay("tables\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 1u);
  const Json& areas = r.lines[0].at("tables").at("hotAreas");
  ASSERT_EQ(areas.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const Json& a = areas[i];
    EXPECT_EQ(a["level"], static_cast<int>(i) + 1);
    // Every printed corner is inside the game's own area, and one step beyond it is not.
    const HotArea& game = kHotAreas[i];
    EXPECT_TRUE(game.Contains(a["xFrom"], a["yFrom"]) && game.Contains(a["xTo"], a["yTo"])) << a;
    EXPECT_FALSE(game.Contains(a["xFrom"].get<int>() - 1, a["yFrom"]) ||
                 game.Contains(a["xTo"], a["yTo"].get<int>() + 1))
        << a;
  }
}

TEST(ReplayFormat, ABadLineIsNamedAndStopsTheRun) {
  for (const char* bad :
       {"jump\n", "wait\n", "tables 1\n", "wait soon\n", "set Nothing 1\n", "set LevelOpen[6] 0\n",
        "set Postava.Colour 1\n", "set SkokTimer.Colour 1\n", "set SkokTimer.Enabled 2\n", "key 70000\n", "move 1\n"}) {
    ReplayResult r = Replay(std::string("dump\n") + bad + "dump\n");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.Dumps().size(), 1u) << bad;
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  }
}

TEST(ReplayFormat, TicksFallDueAtExactVirtualTimes) {
  ReplayResult r = Replay("wait 999\ndump\nwait 1\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto d = r.Dumps();
  EXPECT_EQ(d[0]["t"], 999);
  EXPECT_EQ(d[1]["t"], 1000);
  // Start-up shows nothing but the map, and no error.
  EXPECT_TRUE(r.Errors().empty());
}

}  // namespace
}  // namespace kl::test
