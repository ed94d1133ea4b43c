// Corners a player can meet, each played on the replay's clock from a scene laid out by hand:
// hammer hits in a jump, bounces that end on the trampoline or in the wall, a level completed in
// mid-bounce, drops and landings beside the wall, a screen advance in a bounce off the wall, a
// bullet that crosses into the next screen, the level's music, and the order of a shot and a coin
// pick-up in one key press.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "form/common_files.h"
#include "form/level_table.h"
#include "form/poses.h"
#include "support/scene.h"

namespace kl::test {
namespace {

// One value of one dump, by JSON pointer ("/sprites/Postava/Top").
struct Check {
  size_t dump;
  const char* pointer;
  Json value;
};

struct Case {
  const char* name;
  std::string script;
  std::vector<Check> checks;
  std::vector<std::string> sounds;  // the sounds of these files that open, in order; empty: not looked at
};

const std::string kHammerLow =
    "set Kladivo.Left 700\nset Kladivo.Top 300\nset Kladivo.Width 55\nset Kladivo.Height 50\n";
const std::string kHammerAway = "set Kladivo.Left -3000\n";
const std::string kOnWallAt470 =  // the wall spans 300..500; the character stands on it
    "set murik.Left 300\nset Postava.Left 470\nset Postava.Top 302\n"
    "set OnWall 1\nset WallLanded 1\nset StepOffTicks 5\nset JumpBaseTop 302\n";
const char* kLevel2 = "move 1050 490\nclick 1050 490\n";

std::vector<Case> Cases() {
  const std::string walkingRight = PoseFile(Pose::WalkingRight), standingLeft = PoseFile(Pose::StandingLeft),
                    walkingLeft = PoseFile(Pose::WalkingLeft), standingRight = PoseFile(Pose::StandingRight);
  const LevelRow& space = *LevelRowFor(2);
  // A hammer hit on the wall with W ends the same way whichever timer ticks first.
  const std::vector<Check> putDownNoJump = {
      {0, "/sprites/Postava/Left", 10}, {0, "/sprites/Postava/Top", 402}, {0, "/GameState/OnWall", 0},
      {0, "/GameState/Jumping", 0},     {0, "/GameState/JumpFalling", 0}, {0, "/sprites/Postava/Picture", walkingLeft},
      {1, "/sprites/Postava/Top", 402}, {1, "/GameState/Jumping", 0},     {1, "/GameState/JumpBaseTop", 302}};
  // A jump off the wall at 900..1100 came down on the trampoline: the bounce rises with OnWall
  // still set, the character wholly right of the wall, the drop held by the rise. D at 1005 takes
  // it past 1150; the advance at 1010 puts it at Left 10, Top 402. Then the bounce's tick and the
  // drop's, in either order: the drop ends the watch with a 5-px sink in the walking-left pose,
  // back at Top 402, and the bounce rises again from the ground to its apex line at Top 0, then
  // falls 5 px a tick to the ground, 161 ticks in all.
  const std::string bounceOffTheWallAt1145 =
      "wait 1005\nset murik.Left 900\nset Postava.Left 1145\nset Postava.Top 362\nset OnWall 1\n"
      "set WallLanded 1\nset StepOffTicks 5\nset JumpBaseTop 302\nset Bouncing 1\n";
  const std::vector<Check> advancedOffTheWall = {{0, "/GameState/ScreenNo", 2},
                                                 {0, "/sprites/Postava/Left", 10},
                                                 {0, "/sprites/Postava/Top", 402},
                                                 {0, "/GameState/OnWall", 0},
                                                 {0, "/GameState/Bouncing", 1},
                                                 {0, "/sprites/Postava/Picture", walkingLeft},
                                                 {1, "/sprites/Postava/Top", 347},
                                                 {1, "/GameState/BounceFalling", 1},  // 150 ticks on
                                                 {2, "/GameState/Bouncing", 0},
                                                 {2, "/sprites/Postava/Top", 402},
                                                 {2, "/sprites/Postava/Picture", standingRight},
                                                 {2, "/GameState/StepOffLeft", 0}};
  return {
      // Jump at 1005, rising from 1010; hit at 1055 (Top 377): back at Left 10, Top 402, still rising.
      {"a hammer hit in a rising jump: it rises again to the same apex",
       SceneScript("wait 1005\nkey 87\nwait 50\n" + kHammerLow + "key 81\ndump\n" + kHammerAway +
                   "wait 165\ndump\nwait 160\ndump\n"),
       {{0, "/sprites/Postava/Left", 10},
        {0, "/sprites/Postava/Top", 402},
        {0, "/GameState/Jumping", 1},
        {1, "/sprites/Postava/Top", 322},
        {1, "/GameState/JumpFalling", 1},  // 1220: the apex tick
        {2, "/sprites/Postava/Top", 402},
        {2, "/GameState/Jumping", 0}},  // 1380: landed
       {}},
      {"a hammer hit in a falling jump: it lands at the next tick",
       SceneScript("wait 1005\nkey 87\nwait 220\n" + kHammerLow + "key 81\ndump\n" + kHammerAway + "wait 5\ndump\n"),
       {{0, "/sprites/Postava/Top", 402},
        {0, "/GameState/JumpFalling", 1},
        {1, "/sprites/Postava/Top", 402},
        {1, "/GameState/Jumping", 0},
        {1, "/GameState/JumpFalling", 0}},
       {}},
      // The trampoline touches the character's right edge: a jump straight up comes down on it.
      {"a bounce that ends over the trampoline, then a jump bounces again",
       SceneScript("set Arrow.Left 742\nwait 1005\nkey 87\nwait 2000\ndump\nkey 87\nwait 300\ndump\n"),
       {{0, "/sprites/Postava/Top", 402},
        {0, "/GameState/Bouncing", 0},
        {1, "/GameState/Bouncing", 1},
        {1, "/GameState/Jumping", 0}},
       {kTrampolineSound, kTrampolineSound}},
      {"a bounce that comes down in the wall ends inside it; a jump then lands on top",
       SceneScript("set murik.Left 680\nset Postava.Top 362\nset Bouncing 1\nwait 2000\ndump\n"
                   "key 87\nwait 500\ndump\n"),
       {{0, "/sprites/Postava/Top", 402},
        {0, "/GameState/Bouncing", 0},
        {0, "/GameState/OnWall", 0},
        {1, "/sprites/Postava/Top", 302},
        {1, "/GameState/OnWall", 1},
        {1, "/GameState/JumpBaseTop", 302}},
       {}},
      {"a level completed in mid-bounce: the bounce goes on under the map",
       std::string("seed 1\n") + kLevel2 + kHammerAway +
           "set ScreenNo 3\nset Postava.Left 1060\nset Postava.Top 362\nset JumpBaseTop 402\nset Bouncing 1\n"
           "wait 1005\nkey 81\ndump\nwait 1500\ndump\n",
       {{0, "/sprites/map/Visible", true},
        {0, "/GameState/ScreenNo", 1},
        {0, "/GameState/LevelOpen/1", 0},
        {0, "/GameState/Bouncing", 1},
        {0, "/sprites/Postava/Top", 337},
        {1, "/sprites/map/Visible", true},
        {1, "/GameState/Bouncing", 0},
        {1, "/sprites/Postava/Top", 402}},
       {}},
      // Walked off the wall's right end with the trampoline right beside it.
      {"a drop onto the trampoline does not bounce",
       SceneScript(kOnWallAt470 + "set Arrow.Left 505\nwait 1005\nkey 68\nkey 68\nkey 68\nwait 1000\ndump\n"),
       {{0, "/sprites/Postava/Left", 500},
        {0, "/sprites/Postava/Top", 402},
        {0, "/GameState/OnWall", 0},
        {0, "/GameState/Bouncing", 0}},
       {}},
      // D then W on the wall: the jump drifts right and comes down wholly beside the wall. With the
      // jump's tick first it lands; the drop's tick then sinks 5 px, shows the walking pose and ends
      // the watch.
      {"a jump off the wall lands on the ground, then the drop ends the watch",
       SceneScript(kOnWallAt470 + "wait 1005\nkey 68\nkey 87\nwait 1000\ndump\n"),
       {{0, "/sprites/Postava/Top", 402},
        {0, "/GameState/OnWall", 0},
        {0, "/GameState/Jumping", 0},
        {0, "/GameState/JumpFalling", 0},
        {0, "/sprites/Postava/Picture", walkingRight}},
       {}},
      // The same off level 2's 11-px ledge: the steps of the jump and the drop now meet the
      // ground the other way round, the drop puts the character down first and the jump is left
      // falling, to be taken up by the next jump request.
      {"a jump off the ledge put down by the drop first waits, falling",
       SceneScript("set murik.Left 300\nset murik.Top 439\nset murik.Height 11\nset Postava.Left 470\n"
                   "set Postava.Top 321\nset OnWall 1\nset WallLanded 1\nset StepOffTicks 5\nset JumpBaseTop 321\n"
                   "wait 1005\nkey 68\nkey 87\nwait 1000\ndump\n"),
       {{0, "/sprites/Postava/Top", 402},
        {0, "/GameState/OnWall", 0},
        {0, "/GameState/Jumping", 0},
        {0, "/GameState/JumpFalling", 1}},
       {}},
      // Standing on the wall with the hammer low, W: the jump request, then the hit puts the
      // character at Left 10, Top 402 with the jump about to rise. Whichever timer ticks first, the
      // drop's next tick ends the watch there: a 5-px sink in the walking-left pose, back at Top
      // 402, the jump cleared, no jump at all. Setting one timer's interval at 1005 (to another value
      // and back, which restarts its period) puts its ticks 5 ms after the other's.
      {"a hammer hit on the wall with W, the jump's tick first: put down at once, no jump",
       SceneScript(kOnWallAt470 + kHammerLow +
                   "set Kladivo.Left 450\nwait 1005\nset zoskok.Interval 9\nset zoskok.Interval 10\nkey 87\n" +
                   kHammerAway + "wait 11\ndump\nwait 400\ndump\n"),
       putDownNoJump,
       {}},
      {"a hammer hit on the wall with W, the drop's tick first: put down at once, no jump",
       SceneScript(kOnWallAt470 + kHammerLow +
                   "set Kladivo.Left 450\nwait 1005\nset SkokTimer.Interval 9\nset SkokTimer.Interval 10\nkey 87\n" +
                   kHammerAway + "wait 6\ndump\nwait 400\ndump\n"),
       putDownNoJump,
       {}},
      // Falling onto the wall at Left 1160: the same tick lays out the next screen, and the drop's
      // first watched tick finds the character at Left 10, wholly left of the new wall.
      {"a landing on the wall past 1150 sets the left latch",
       SceneScript("set murik.Left 1130\nset Postava.Left 1160\nset Postava.Top 320\n"
                   "set Jumping 1\nset JumpFalling 1\nset StepOffTicks 0\nwait 1000\ndump\n"),
       {{0, "/GameState/ScreenNo", 2},
        {0, "/GameState/StepOffLeft", 1},
        {0, "/GameState/StepOffRight", 0},
        {0, "/GameState/OnWall", 0},
        {0, "/sprites/Postava/Left", 7},
        {0, "/sprites/Postava/Top", 402},
        {0, "/sprites/Postava/Picture", standingLeft}},
       {}},
      // The bounce's tick at 1010 with the advance's, the drop's 5 ms later.
      {"a screen advance in a bounce off the wall, the bounce's tick first: the watch ends at once",
       SceneScript(bounceOffTheWallAt1145 + "set zoskok.Interval 9\nset zoskok.Interval 10\nkey 68\n" +
                   "wait 11\ndump\nwait 1500\ndump\nwait 200\ndump\n"),
       advancedOffTheWall,
       {}},
      {"a screen advance in a bounce off the wall, the drop's tick first: the watch ends at once",
       SceneScript(bounceOffTheWallAt1145 +
                   "set TrampolinaTimer.Interval 9\nset TrampolinaTimer.Interval 10\nkey 68\n" +
                   "wait 6\ndump\nwait 1500\ndump\nwait 200\ndump\n"),
       advancedOffTheWall,
       {}},
      // The enemy died at 1250 on the old screen. A shot from 1155 at 1005, the advance at 1010,
      // the bullet's first tick at 1020 reaches past the revived enemy's left edge.
      {"a bullet flying across a screen advance hits the new enemy",
       SceneScript("set Postava.Left 1145\nwait 1005\nset ImageEnemy.Left 1250\nset ImageEnemy.Visible 0\n"
                   "set ZivotEnemy.Width 0\nset ZivotEnemy.Visible 0\nset EnemyAlive 0\n"
                   "key 68\nkey 32\nwait 5\ndump\nwait 10\ndump\n"),
       {{0, "/GameState/ScreenNo", 2},
        {0, "/GameState/BulletDirection", 1},
        {0, "/sprites/ZivotEnemy/Width", 137},
        {1, "/GameState/BulletDirection", 0},
        {1, "/sprites/ImageBullet/Visible", false},
        {1, "/sprites/ZivotEnemy/Width", 94},
        {1, "/GameState/EnemyAlive", 1}},
       {kShotSound}},
      {"the level's music plays once and does not start again",
       std::string("seed 1\n") + kLevel2 + kHammerAway + "wait 600000\ndump\n",
       {{0, "/GameState/CurrentLevel", 2}},
       {space.music}},
      // One key press with Space and a coin in reach: the shot comes before the pick-up.
      {"Space with a coin in reach: the shot's sound, then the coin's",
       SceneScript("set IMGminca.Left 700\nset IMGminca.Top 280\nset IMGminca.Width 128\nset IMGminca.Height 128\n"
                   "set IMGminca.Visible 1\nwait 1005\nkey 32\ndump\n"),
       {{0, "/GameState/CoinCount", 1}, {0, "/GameState/BulletDirection", 1}, {0, "/sprites/IMGminca/Visible", false}},
       {kShotSound, kCoinSound}},
  };
}

TEST(CornerCases, PlayOutAsTheRulesSay) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ReplayResult r = Replay(c.script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.Errors().empty()) << r.Errors()[0].dump();
    const std::vector<Json> dumps = r.Dumps();
    for (const Check& k : c.checks) {
      ASSERT_LT(k.dump, dumps.size());
      EXPECT_EQ(dumps[k.dump].at(Json::json_pointer(k.pointer)), k.value) << "dump " << k.dump << " " << k.pointer;
    }
    if (!c.sounds.empty()) {
      // The sounds of the case's files, in the order they opened (hammer landings and the like
      // are left out).
      std::vector<std::string> opened;
      for (const Json& s : r.Sounds()) {
        const std::string file = s["file"].get<std::string>();
        if (std::find(c.sounds.begin(), c.sounds.end(), file) != c.sounds.end()) opened.push_back(file);
      }
      EXPECT_EQ(opened, c.sounds);
    }
  }
}

}  // namespace
}  // namespace kl::test
