// Every sound of the hazards and the fight, on its channel, for each level and before the first.
#include <gtest/gtest.h>

#include "support/scene.h"

namespace kl::test {
namespace {

// A null file means the event must stay silent. Level 0 stands for no level chosen yet, where the
// shot alone sounds.
struct LevelSounds {
  int32_t level;
  const char* shot;     // MP1
  const char* landing;  // MP5
  const char* voice;    // MP2
  const char* hit;      // MP3
  const char* death;    // MP3
};

const LevelSounds kLevelSounds[] = {
    {0, "Game Sound Effects/gun.mp3", nullptr, nullptr, nullptr, nullptr},
    {1, "Game Sound Effects/gun.mp3", "Game Sound Effects/Cave/cencul-down.mp3",
     "Game Sound Effects/Cave/penguin-voice.mp3", "Game Sound Effects/Cave/penguin-death.mp3",
     "Game Sound Effects/Cave/penguin-death.mp3"},
    {2, "Game Sound Effects/Space/laser-shot.mp3", "Game Sound Effects/Space/rocket-down.mp3",
     "Game Sound Effects/Space/ufo-voice.mp3", "Game Sound Effects/Space/enemy-hit.mp3",
     "Game Sound Effects/Space/ufo-death.mp3"},
    {3, "Game Sound Effects/gun.mp3", "Game Sound Effects/Beach/coconut-down.mp3", "Game Sound Effects/Beach/pirat.mp3",
     "Game Sound Effects/Beach/pirat-hit.mp3", "Game Sound Effects/Beach/pirat-death.mp3"},
    {4, "Game Sound Effects/gun.mp3", "Game Sound Effects/Forest/siska-down.mp3",
     "Game Sound Effects/Forest/Grizzly-Bear.mp3", "Game Sound Effects/Forest/Grizzly-hit.mp3",
     "Game Sound Effects/Forest/Grizzly-Bear-death.mp3"},
    {5, "Game Sound Effects/gun.mp3", "Game Sound Effects/Dungeon/trap-down.mp3",
     "Game Sound Effects/Dungeon/netopier-voice.mp3", "Game Sound Effects/Dungeon/netopier-death.mp3",
     "Game Sound Effects/Dungeon/netopier-death.mp3"},
};

using Sounds = std::vector<std::pair<int, std::string>>;

// Turns a null file into an empty list, so silence is compared as strictly as a sound: an extra or
// misrouted one fails.
Sounds Expect(int channel, const char* file) { return file ? Sounds{{channel, file}} : Sounds{}; }

using CombatSoundsTest = CombatScene;

TEST_F(CombatSoundsTest, EachEventPlaysItsLevelsFileOnItsChannel) {
  for (const LevelSounds& row : kLevelSounds) {
    SCOPED_TRACE(row.level);
    s.CurrentLevel = row.level;
    P.Left = 900;  // the enemy at 600 lies behind the shooter: each bullet hits on its first tick
    TakeSounds();

    StartShot(f);
    EXPECT_EQ(TakeSounds(), Expect(1, row.shot)) << "shot";

    // One 15-px step takes the lower edge to 375 + 159 = 534, past the ground at 520, so this tick
    // lands.
    K.Top = 360;
    KladivoTimerTimer(f);
    EXPECT_EQ(TakeSounds(), Expect(5, row.landing)) << "hammer landing";

    // The previous row ended with a kill, which turned this off, and a dead enemy neither moves
    // nor calls.
    s.EnemyAlive = Flag::On;
    s.EnemyReturning = Flag::On;
    // One 5-px step right of the base: this tick walks back to the left end, where the enemy calls
    // out.
    E.Left = s.EnemyBaseX + 5;
    EnemyTimerTimer(f);
    EXPECT_EQ(TakeSounds(), Expect(2, row.voice)) << "enemy voice";

    // A full bar survives the hit with 94 left; one of 51 dies.
    for (int32_t bar : {137, 51}) {
      Bar.Width = bar;
      StrelaTimerTimer(f);
      EXPECT_EQ(TakeSounds(), Expect(3, bar == 137 ? row.hit : row.death)) << (bar == 137 ? "hit" : "death");
      // The hit ended the flight. Re-arming by hand sends the bullet again from the start point
      // StartShot saved, without a second shot sound.
      s.BulletDirection = Side::Right;
      s.BulletPlaced = Flag::Off;
    }
  }
}

}  // namespace
}  // namespace kl::test
