// Whole level endings played through the replay harness: keys, ticks and the map on the clock.
#include <gtest/gtest.h>

#include <string>

#include "level/level_scene.h"
#include "support/fixtures.h"
#include "toolkit/virtual_keys.h"

namespace kl::test {
namespace {

// Level 3 chosen, its wall, trampoline and hammer moved out of the way, on its third screen.
std::string OnLastScreenOfLevel3(int32_t left) {
  return "seed 5\n"
         "move 790 410\n"
         "click 790 410\n"
         "set murik.Left -5000\n"
         "set Arrow.Left -4000\n"
         "set Kladivo.Left -3000\n"
         "set ScreenNo 3\n"
         "set Postava.Left " +
         std::to_string(left) + "\n";
}

TEST(LevelEndReplay, TheKeyPressThatEndsPast1050CompletesTheLevel) {
  struct Case {
    int32_t left;
    int key;
    bool completes;
  };
  for (Case c : {Case{1050, kKeyD, true} /* 1050 -> 1060 */, Case{1040, kKeyD, false} /* to 1050 only */,
                 Case{1060, kKeyA, false} /* back to 1050 first */, Case{1051, kKeyQ, true} /* moves nothing */}) {
    ReplayResult r = Replay(OnLastScreenOfLevel3(c.left) + "key " + std::to_string(c.key) + "\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.Errors().empty()) << r.Errors().front().dump();
    const Json d = r.Dumps().at(0);
    EXPECT_EQ(d["sprites"]["map"]["Visible"], c.completes) << c.left << " key " << c.key;
    EXPECT_EQ(d["GameState"]["LevelOpen"][2], c.completes ? 0 : 1) << c.left << " key " << c.key;
    EXPECT_EQ(d["GameState"]["ScreenNo"], c.completes ? 1 : 3) << c.left << " key " << c.key;
  }
}

TEST(LevelEndReplay, AJumpThatDriftsPastTheEdgeOfTheThirdScreenStillEndsTheLevel) {
  ReplayResult r = Replay(OnLastScreenOfLevel3(1039) +
                          "key 68\n"  // to 1049, the jump will drift right
                          "key 87\n"  // jump: 34 ticks of 3 px
                          "wait 1500\n"
                          "dump\n"
                          "key 81\n"
                          "dump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.Errors().empty()) << r.Errors().front().dump();
  const Json landed = r.Dumps().at(0);
  EXPECT_EQ(landed["sprites"]["Postava"]["Left"], 1151);
  EXPECT_EQ(landed["GameState"]["Jumping"], 0);
  EXPECT_EQ(landed["GameState"]["ScreenNo"], 3);
  EXPECT_EQ(landed["sprites"]["map"]["Visible"], false);
  const Json ended = r.Dumps().at(1);
  EXPECT_EQ(ended["sprites"]["map"]["Visible"], true);
  EXPECT_EQ(ended["GameState"]["LevelOpen"][2], 0);
  EXPECT_EQ(ended["GameState"]["ScreenNo"], 1);
}

TEST(LevelEndReplay, ScreensCrossedBehindTheMapBeforeAnyChoiceGiveARangeCheckError) {
  ReplayResult r = Replay(
      "seed 1\n"
      "set Postava.Left 1151\n"
      "wait 1000\n"  // the jump timer's first tick: screen 2
      "set Postava.Left 1151\n"
      "wait 10\n"  // screen 3
      "dump\n"
      "set Postava.Left 1055\n"
      "key 81\n"
      "key 81\n"
      "dump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json crossed = r.Dumps().at(0);
  EXPECT_EQ(crossed["GameState"]["ScreenNo"], 3);
  EXPECT_EQ(crossed["sprites"]["Postava"]["Left"], 10);
  ASSERT_EQ(r.Errors().size(), 2u);
  for (const Json& e : r.Errors()) EXPECT_EQ(e["error"], "Range check error.");
  const Json after = r.Dumps().at(1);
  EXPECT_EQ(after["sprites"]["map"]["Visible"], true);
  EXPECT_EQ(after["GameState"]["ScreenNo"], 3);
  EXPECT_EQ(after["GameState"]["LevelOpen"], Json::parse("[1,1,1,1,1]"));
}

// A whole run: each level chosen on the map and walked across its three screens (its obstacles
// moved aside on each screen), level 1 last, which ends the game.
TEST(LevelEndReplay, EveryLevelCanBeWalkedThroughAndLevelOneEndsTheRun) {
  std::string script = "seed 9\nwait 1000\n";  // past the jump timer's first, slow tick
  for (int level : {2, 3, 4, 5, 1}) {
    auto [x, y] = PlaceOf(level);
    script += "move " + std::to_string(x) + " " + std::to_string(y) + "\nclick " + std::to_string(x) + " " +
              std::to_string(y) + "\n";
    for (int screen = 1; screen <= 3; ++screen) {
      script += "set murik.Left -5000\nset Arrow.Left -4000\nset Kladivo.Left -3000\n";
      const int presses = screen < 3 ? 115 : 105;  // 10 -> 1160 past the edge, or 10 -> 1060 to the end
      for (int i = 0; i < presses; ++i) script += "key 68\n";
      script += screen < 3 ? "wait 100\n" : "dump\n";
    }
  }
  ReplayResult r = Replay(script);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(r.Errors().empty()) << r.Errors().front().dump();
  const std::vector<Json> ends = r.Dumps();
  ASSERT_EQ(ends.size(), 5u);
  const char* open[] = {"[1,0,1,1,1]", "[1,0,0,1,1]", "[1,0,0,0,1]", "[1,0,0,0,0]", "[0,0,0,0,0]"};
  for (size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(ends[i]["GameState"]["LevelOpen"], Json::parse(open[i])) << i;
    EXPECT_EQ(ends[i]["GameState"]["ScreenNo"], 1) << i;
    EXPECT_EQ(ends[i]["sprites"]["map"]["Visible"], i < 4) << i;
  }
  EXPECT_EQ(ends[4]["sprites"]["black"]["Picture"], "black.jpg");
  EXPECT_EQ(ends[4]["sprites"]["black"]["Width"], 1217);
}

}  // namespace
}  // namespace kl::test
