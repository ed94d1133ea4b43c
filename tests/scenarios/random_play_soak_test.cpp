// Long random play on the virtual clock: seeded scripts of keys, pointer moves and clicks, with
// the game's invariants checked after every 10 ms. One run has every file, the others miss the
// files whose failures have to be reported once per event and never on every tick.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

#include "form/common_files.h"
#include "form/level_table.h"
#include "form/map_hot_areas.h"
#include "form/poses.h"
#include "state/movement_flags.h"
#include "support/fixtures.h"
#include "support/random_keys.h"
#include "toolkit/virtual_keys.h"

namespace kl::test {
namespace {

constexpr int64_t kStep = 10;
// A failure that follows a key or click comes within this long of it.
constexpr int64_t kAfterInput = 300;
// With no input, a failure reported once per event (a landing, a turn) comes at most a few times
// a second; one that comes back on every tick of even the slowest timer (100 ms) comes ten times.
constexpr size_t kMostOfOneErrorPerSecond = 3;

struct SoakRun {
  unsigned seed;
  int minutes;
  std::vector<std::string> missing;  // taken out of the run's own copy of the game's files
};

std::ostream& operator<<(std::ostream& os, const SoakRun& r) { return os << "seed " << r.seed; }

class RandomPlay : public ::testing::TestWithParam<SoakRun> {
 protected:
  void SetUp() override {
    for (const std::string& file : GetParam().missing) ASSERT_TRUE(files.Remove(file)) << file;
  }

  MemoryFiles files = GameFiles();
};

// Keys weighted towards walking right and jumping, so that screens and levels go by.
constexpr test::WeightedKey kPlayKeys[] = {{kKeyD, 30}, {kKeyRight, 10}, {kKeyA, 8},     {kKeyLeft, 5}, {kKeyW, 12},
                                           {kKeyUp, 5}, {kKeySpace, 15}, {kKeyEnter, 2}, {kKeyQ, 2}};

// On the ground and in no jump, bounce or drop.
bool StandsStill(const TForm1& f) {
  const GameState& s = f.state;
  return s.Jumping == Flag::Off && s.Bouncing == Flag::Off && s.OnWall == Flag::Off && f.Postava.Top == 402;
}

bool Overlaps(int32_t left, const Sprite& obstacle) {
  return left < obstacle.Left + obstacle.Width && obstacle.Left < left + 42;
}

std::string CheckInvariants(const TForm1& f) {
  const GameState& s = f.state;
  if (std::string movement = MovementFlagsProblem(s); !movement.empty()) return movement;
  auto N = [](auto field) { return static_cast<int32_t>(field); };
  const struct {
    const char* name;
    int32_t value, most;
  } fields[] = {
      {"Jumping", N(s.Jumping), 1},
      {"JumpFalling", N(s.JumpFalling), 1},
      {"Bouncing", N(s.Bouncing), 1},
      {"BounceFalling", N(s.BounceFalling), 1},
      {"OnWall", N(s.OnWall), 1},
      {"WallLanded", N(s.WallLanded), 1},
      {"StepOffLeft", N(s.StepOffLeft), 1},
      {"StepOffRight", N(s.StepOffRight), 1},
      {"EnemyPlaced", N(s.EnemyPlaced), 1},
      {"EnemyAlive", N(s.EnemyAlive), 1},
      {"EnemyReturning", N(s.EnemyReturning), 1},
      {"BulletPlaced", N(s.BulletPlaced), 1},
      {"ShotFired", N(s.ShotFired), 1},
      {"CoinTaken", N(s.CoinTaken), 1},
      {"MoveDirection", N(s.MoveDirection), 2},
      {"StepPose", N(s.StepPose), 2},
      {"Facing", N(s.Facing), 2},
      {"BulletDirection", N(s.BulletDirection), 2},
      {"CurrentLevel", N(s.CurrentLevel), 5},
  };
  for (const auto& field : fields) {
    if (field.value < 0 || field.value > field.most) {
      return std::string(field.name) + " is " + std::to_string(field.value);
    }
  }
  for (int n = 0; n < 5; ++n) {
    if (s.LevelOpen[n] > 1) return "LevelOpen[" + std::to_string(n + 1) + "] is " + std::to_string(s.LevelOpen[n]);
  }
  const bool playing = s.CurrentLevel != 0 && !f.map.Visible;
  if (playing && (s.ScreenNo < 1 || s.ScreenNo > 3)) return "ScreenNo is " + std::to_string(s.ScreenNo);
  return "";
}

TEST_P(RandomPlay, KeepsItsInvariantsAndReportsNoErrorOnEveryTick) {
  const SoakRun& run = GetParam();
  std::mt19937 random(run.seed);
  RecordingAudio audio;
  ErrorReporter reporter("kladivo", nullptr, nullptr);
  // Errors of the timers' ticks long after any input, by text, with their times in the last second.
  std::map<std::string, std::deque<int64_t>> tickErrors;
  bool ticking = false;
  int64_t lastInput = 0;
  std::string broken;
  size_t errors = 0;
  reporter.onReport = [&](const std::string& shown, int64_t now) {
    reporter.BoxClosed(now);
    ++errors;
    if (!ticking || now - lastInput < kAfterInput) return;
    auto& times = tickErrors[shown];
    times.push_back(now);
    while (times.front() <= now - 1000) times.pop_front();
    if (times.size() > kMostOfOneErrorPerSecond && broken.empty()) {
      broken = "\"" + shown + "\" " + std::to_string(times.size()) + " times in a second";
    }
  };
  Game game(audio, files, reporter, nullptr);
  game.FixSeed(run.seed);
  game.Create();
  TForm1& f = GameProbe::Form(game);

  const int64_t end = int64_t(run.minutes) * 60 * 1000;
  int levelsStarted = 0, screensSeen = 1;
  int64_t nextInput = 0;
  while (game.Now() < end && broken.empty()) {
    if (game.Now() >= nextInput) {
      if (f.map.Visible && std::bernoulli_distribution(0.3)(random)) {
        const HotArea& a = kHotAreas[std::uniform_int_distribution<int>(0, 4)(random)];
        const int32_t x = std::uniform_int_distribution<int32_t>(a.xFrom, a.xTo)(random);
        const int32_t y = std::uniform_int_distribution<int32_t>(a.yFrom, a.yTo)(random);
        game.MouseMove(x, y);
        const int32_t before = f.state.CurrentLevel;
        game.Click(x, y);
        if (f.state.CurrentLevel != before || !f.map.Visible) ++levelsStarted;
      } else if (std::bernoulli_distribution(0.02)(random) && StandsStill(f)) {
        // As the replay's "set Postava.Left": the hero standing somewhere else on the ground, as
        // walking and jumps could bring it, so that random keys, which the wall or the hammer
        // often send back, still see every screen.
        const int32_t left = std::uniform_int_distribution<int32_t>(0, 1150)(random);
        if (!Overlaps(left, f.murik) && !Overlaps(left, f.Arrow)) f.Postava.Left = left;
      } else if (std::bernoulli_distribution(0.05)(random)) {
        const int32_t x = std::uniform_int_distribution<int32_t>(-20, 1220)(random);
        const int32_t y = std::uniform_int_distribution<int32_t>(-20, 600)(random);
        game.MouseMove(x, y);
        if (std::bernoulli_distribution(0.5)(random)) game.Click(x, y);
      } else {
        // A key, sometimes held: auto-repeat every 40 ms.
        const uint16_t key = test::RandomKey(random, kPlayKeys);
        const int repeats =
            std::bernoulli_distribution(0.2)(random) ? std::uniform_int_distribution<int>(1, 12)(random) : 0;
        game.KeyDown(key);
        for (int i = 0; i < repeats && broken.empty(); ++i) {
          ticking = true;
          for (int t = 0; t < 4; ++t) {
            game.RunTimersUntil(game.Now() + kStep);
            if (broken.empty()) broken = CheckInvariants(f);
          }
          ticking = false;
          lastInput = game.Now();
          game.KeyDown(key);
        }
      }
      if (broken.empty()) broken = CheckInvariants(f);
      lastInput = game.Now();
      nextInput = game.Now() + std::uniform_int_distribution<int>(0, 400)(random);
    }
    ticking = true;
    game.RunTimersUntil(game.Now() + kStep);
    ticking = false;
    if (broken.empty()) broken = CheckInvariants(f);
    if (f.state.ScreenNo > 1) screensSeen = std::max(screensSeen, int(f.state.ScreenNo));
  }
  EXPECT_EQ(broken, "") << "at " << game.Now() << " ms of virtual play";
  EXPECT_GE(levelsStarted, 1) << "the script never left the map";
  EXPECT_EQ(screensSeen, 3) << "the script never reached the last screen";
  RecordProperty("errors", static_cast<int>(errors));
}

const LevelRow& cave = *LevelRowFor(1);
const LevelRow& beach = *LevelRowFor(3);

INSTANTIATE_TEST_SUITE_P(
    Soak, RandomPlay,
    ::testing::Values(
        SoakRun{1, 10, {}}, SoakRun{2, 10, {cave.hammerLanding, cave.enemyVoice, kBulletRightPicture, kCoinPicture}},
        SoakRun{3,
                10,
                {kCoinSound, beach.hammerLanding, beach.enemyHit, kBulletLeftPicture, beach.music, kCoinIconPicture}}),
    [](const ::testing::TestParamInfo<SoakRun>& info) { return "Seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace kl::test
