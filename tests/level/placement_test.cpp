// Placement: the clear-of rules at their edges, the layouts that leave the patrol no room, and
// a sweep over many seeds and every level checking pairs, ranges and the number of draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "level/free_places.h"
#include "level/level_scene.h"
#include "level/placement.h"

namespace kl::test {

namespace {

// A bare form: the placement needs sprites, state and the generator, not pictures or sounds.
struct Board {
  RecordingAudio audio;
  MemoryFiles files;  // the placement reads no file
  TForm1 f{audio, files};
  GameState& s = f.state;
  explicit Board(int level, uint32_t seed = 1) {
    SizeLike(f, level);
    f.random.Seed(seed);
  }
  // What the wall's draw at a level start will give, without drawing it.
  int32_t NextWallLeft() {
    RandomSource probe = f.random;
    return probe.Below(1140 - f.murik.Width) + 60;
  }
  // Seeds the generator so that the level start puts the wall inside [lo, hi].
  int32_t SeedForWallIn(int32_t lo, int32_t hi) {
    for (uint32_t seed = 1;; ++seed) {
      f.random.Seed(seed);
      const int32_t w = NextWallLeft();
      if (w >= lo && w <= hi) return w;
    }
  }
};

TEST(FreePlaces, MatchesCountingOneByOne) {
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 2000; ++round) {
    const int64_t lo = pick(-20, 20), hi = lo + pick(-2, 60);
    std::array<Stretch, 3> blocked;
    for (Stretch& b : blocked) {
      b.from = pick(-30, 80);
      b.to = b.from + pick(-1, 30);  // an empty stretch now and then
    }
    std::vector<int64_t> free;
    for (int64_t x = lo; x <= hi; ++x)
      if (std::none_of(blocked.begin(), blocked.end(), [&](const Stretch& b) { return b.from <= x && x <= b.to; }))
        free.push_back(x);
    FreePlaces<3> places(lo, hi, blocked);
    ASSERT_EQ(places.Count(), static_cast<int64_t>(free.size())) << round;
    for (size_t k = 0; k < free.size(); ++k) ASSERT_EQ(places.Nth(static_cast<int64_t>(k)), free[k]) << round;
  }
}

// Level 1 with the wall somewhere in 600..700 and, unless a case says otherwise, the trampoline
// 60 px short of the wall, the hammer at 100..155 and the patrol at 200..409: all clear.
TEST(PlacementAtLevelStart, TouchingIsNotClear) {
  enum Moves { kNothing, kTrampoline, kHammer, kBase };
  struct Case {
    const char* what;
    int32_t trampolineFromWall;    // the trampoline's Left minus the wall's Left
    int32_t hammerFromTrampoline;  // 0: the hammer at 100
    int32_t base;                  // 0: relative to the trampoline, see baseBeforeTrampoline
    int32_t baseBeforeTrampoline;
    Moves moves;
  };
  const Case cases[] = {
      {"all clear", -100, 0, 200, 0, kNothing},
      {"trampoline's right end on the wall's Left", -40, 0, 200, 0, kTrampoline},
      {"trampoline one short of the wall", -41, 0, 200, 0, kNothing},
      {"trampoline on the wall's right end", 200, 0, 200, 0, kTrampoline},
      {"trampoline one past the wall's right end", 201, 0, 200, 0, kNothing},
      {"hammer's right end on the trampoline", -100, -55, 200, 0, kHammer},
      {"hammer one short of the trampoline", -100, -56, 200, 0, kNothing},
      {"hammer on the trampoline's right end", -41, 40, 200, 0, kHammer},
      {"patrol's end on the trampoline's Left", -100, 0, 0, 209, kBase},
      {"patrol ends one short of the trampoline", -100, 0, 0, 210, kNothing},
      {"patrol begins at the hammer's right end", -100, 0, 155, 0, kBase},
      {"patrol begins one past the hammer", -100, 0, 156, 0, kNothing},
  };
  for (const Case& c : cases) {
    Board b(1);
    const int32_t wall = b.SeedForWallIn(600, 700);
    b.f.Arrow.Left = wall + c.trampolineFromWall;
    b.f.Kladivo.Left = c.hammerFromTrampoline ? b.f.Arrow.Left + c.hammerFromTrampoline : 100;
    b.s.EnemyBaseX = c.base ? c.base : b.f.Arrow.Left - c.baseBeforeTrampoline;
    const int32_t arrow = b.f.Arrow.Left, hammer = b.f.Kladivo.Left, base = b.s.EnemyBaseX;
    const uint64_t before = b.f.random.draws;
    PlaceForLevelStart(b.f);
    EXPECT_EQ(b.f.murik.Left, wall) << c.what;
    EXPECT_EQ(Overlaps(b.f), "") << c.what;
    if (c.moves == kNothing) {
      EXPECT_EQ(b.f.random.draws - before, 1u) << c.what;  // the wall's draw alone
      EXPECT_EQ(b.f.Arrow.Left, arrow) << c.what;
      EXPECT_EQ(b.f.Kladivo.Left, hammer) << c.what;
      EXPECT_EQ(b.s.EnemyBaseX, base) << c.what;
    }
    if (c.moves == kTrampoline) {
      EXPECT_NE(b.f.Arrow.Left, arrow) << c.what;
    }
    if (c.moves == kHammer) {
      EXPECT_EQ(b.f.Arrow.Left, arrow) << c.what;
      EXPECT_NE(b.f.Kladivo.Left, hammer) << c.what;
    }
    if (c.moves == kBase) {
      EXPECT_EQ(b.f.Arrow.Left, arrow) << c.what;
      EXPECT_EQ(b.f.Kladivo.Left, hammer) << c.what;
      EXPECT_NE(b.s.EnemyBaseX, base) << c.what;
    }
  }
}

TEST(PlacementAtLevelStart, EnemyFlagsAreLeftAlone) {
  Board b(2, 3);
  b.s.EnemyPlaced = Flag::On;
  b.s.EnemyReturning = Flag::On;
  b.s.EnemyBaseX = 0;  // covers the trampoline at 160: always re-drawn
  b.f.Arrow.Left = 160;
  b.f.Kladivo.Left = 112;
  PlaceForLevelStart(b.f);
  EXPECT_EQ(Overlaps(b.f), "");
  EXPECT_EQ(b.s.EnemyPlaced, Flag::On);
  EXPECT_EQ(b.s.EnemyReturning, Flag::On);
}

// Level 2 with the trampoline at 160, the ledge at 465 and the hammer at 1045: no base that the
// enemy's re-draw can reach is clear of all three.
void LayOutNoRoomCase(Board& b) {
  b.f.Arrow.Left = 160;
  b.f.murik.Left = 465;
  b.f.Kladivo.Left = 1045;
}

bool AnyClearBase(const TForm1& f, int32_t lo, int32_t hi) {
  const int32_t len = f.ImageEnemy.Width + 110;
  for (int32_t base = lo; base <= hi; ++base) {
    const bool clear = Clear(base, len, f.Arrow.Left, f.Arrow.Width) && Clear(base, len, f.murik.Left, f.murik.Width) &&
                       Clear(base, len, f.Kladivo.Left, f.Kladivo.Width);
    if (clear) return true;
  }
  return false;
}

TEST(PlacementWithNoRoom, LevelStartMovesTrampolineAndHammerUntilThePatrolFits) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Board b(2, seed);
    LayOutNoRoomCase(b);
    ASSERT_FALSE(AnyClearBase(b.f, 6, 804));
    b.s.EnemyBaseX = 0;
    const uint64_t before = b.f.random.draws;
    KeepPatrolClear(b.f, PlacementKind::LevelStart);
    EXPECT_EQ(Overlaps(b.f), "") << seed;
    EXPECT_EQ(b.f.murik.Left, 465) << seed;  // the wall is never drawn again
    EXPECT_LE(b.f.random.draws - before, 120u) << seed;
    // The old base counts once the trampoline and hammer have moved off it.
    EXPECT_TRUE(b.s.EnemyBaseX == 0 || (b.s.EnemyBaseX >= 6 && b.s.EnemyBaseX <= 804)) << seed;
    EXPECT_GE(b.f.Arrow.Left, 60);
    EXPECT_LE(b.f.Arrow.Left, 1159);
    EXPECT_GE(b.f.Kladivo.Left, 60);
    EXPECT_LE(b.f.Kladivo.Left, 1144);
  }
}

TEST(PlacementWithNoRoom, NewScreenKeepsAFirstBaseFarEnoughLeftAndOtherwiseMakesRoom) {
  struct Case {
    int32_t firstBase;
    bool kept;
  };
  for (Case c : {Case{-252, true}, Case{-311, true}, Case{-251, false}, Case{0, false}, Case{700, false}}) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      Board b(2, seed);
      LayOutNoRoomCase(b);
      ASSERT_FALSE(AnyClearBase(b.f, 6, 844));
      b.s.EnemyBaseX = c.firstBase;
      b.s.EnemyPlaced = Flag::On;
      b.s.EnemyReturning = Flag::On;
      const uint64_t before = b.f.random.draws;
      KeepPatrolClear(b.f, PlacementKind::NewScreen);
      EXPECT_EQ(Overlaps(b.f), "") << c.firstBase << " seed " << seed;
      EXPECT_EQ(b.f.murik.Left, 465);
      EXPECT_LE(b.f.random.draws - before, 120u);
      if (c.kept) {
        EXPECT_EQ(b.f.random.draws, before);
        EXPECT_EQ(b.s.EnemyBaseX, c.firstBase);
        EXPECT_EQ(b.f.Arrow.Left, 160);
        EXPECT_EQ(b.f.Kladivo.Left, 1045);
      }
      // A base that was kept lets the enemy walk over from where it stands; a re-drawn one puts it there.
      const bool redrawn = b.s.EnemyBaseX != c.firstBase;
      EXPECT_EQ(b.s.EnemyPlaced, redrawn ? Flag::Off : Flag::On);
      EXPECT_EQ(b.s.EnemyReturning, redrawn ? Flag::Off : Flag::On);
      if (redrawn) {
        EXPECT_GE(b.s.EnemyBaseX, 6);
        EXPECT_LE(b.s.EnemyBaseX, 844);
      }
    }
  }
}

// A sprite wider than its span (only a test or the replay's `set` can make one) leaves no clear
// place: every re-draw still ends, within a bounded number of draws, and the layout stands.
TEST(PlacementWithNoRoom, ASpriteWiderThanItsSpanEndsTheRedraws) {
  struct Case {
    const char* what;
    Sprite TForm1::*sprite;
  };
  for (const Case& c :
       {Case{"trampoline", &TForm1::Arrow}, Case{"hammer", &TForm1::Kladivo}, Case{"wall", &TForm1::murik}}) {
    for (const PlacementKind kind : {PlacementKind::LevelStart, PlacementKind::NewScreen}) {
      for (uint32_t seed = 1; seed <= 20; ++seed) {
        Board b(1, seed);
        (b.f.*c.sprite).Width = 2000;
        const uint64_t before = b.f.random.draws;
        if (kind == PlacementKind::LevelStart)
          PlaceForLevelStart(b.f);
        else
          PlaceForNewScreen(b.f);
        EXPECT_LE(b.f.random.draws - before, 1000u) << c.what << " seed " << seed;
      }
    }
  }
}

// The ranges each Left can take, level by level (inclusive), whatever the draw that set it.
struct Ranges {
  int32_t wallHi, hammerHi, baseStartHi, baseFirstLo, baseRedrawHi;
};
const Ranges kRanges[] = {
    {999, 1144, 1006, -109, 1046}, {999, 1144, 804, -311, 844}, {901, 1074, 955, -160, 995},
    {1118, 1099, 966, -149, 1006}, {999, 1144, 921, -194, 961},
};

// Screens as a player meets them: a level start, then two new screens, then the next level start
// with what the last screen left. Every call ends within a few draws and leaves every pair clear.
TEST(PlacementSweep, ManySeedsEveryLevel) {
  uint64_t mostDraws = 0;
  int redrawnBases = 0, keptFirstBases = 0;
  for (int level = 1; level <= 5; ++level) {
    const Ranges& r = kRanges[level - 1];
    Board b(level);
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
      b.f.random.Seed(seed);
      if (seed == 1) {
        b.f.Arrow.Left = 160;  // where the window starts them
        b.f.Kladivo.Left = 112;
        b.s.EnemyBaseX = 0;
      }
      for (int step = 0; step < 3; ++step) {
        const bool start = step == 0;
        const int32_t oldArrow = b.f.Arrow.Left, oldHammer = b.f.Kladivo.Left, oldBase = b.s.EnemyBaseX;
        b.s.EnemyPlaced = Flag::On;
        b.s.EnemyReturning = Flag::On;
        const uint64_t before = b.f.random.draws;
        if (start)
          PlaceForLevelStart(b.f);
        else
          PlaceForNewScreen(b.f);
        const uint64_t draws = b.f.random.draws - before;
        mostDraws = std::max(mostDraws, draws);
        const std::string where = "level " + std::to_string(level) + " seed " + std::to_string(seed) +
                                  (start ? " level start" : " new screen");
        ASSERT_EQ(Overlaps(b.f), "") << where;
        ASSERT_LE(draws, 120u) << where;
        EXPECT_TRUE(b.f.murik.Left >= 60 && b.f.murik.Left <= r.wallHi) << where;
        EXPECT_TRUE((start && b.f.Arrow.Left == oldArrow) || (b.f.Arrow.Left >= 60 && b.f.Arrow.Left <= 1159)) << where;
        EXPECT_TRUE((start && b.f.Kladivo.Left == oldHammer) ||
                    (b.f.Kladivo.Left >= 60 && b.f.Kladivo.Left <= r.hammerHi))
            << where;
        const int32_t base = b.s.EnemyBaseX;
        if (start) {
          EXPECT_TRUE(base == oldBase || (base >= 6 && base <= r.baseStartHi)) << where;
          EXPECT_EQ(b.s.EnemyPlaced, Flag::On) << where;
        } else if (b.s.EnemyPlaced == Flag::Off) {
          ++redrawnBases;
          EXPECT_TRUE(base >= 6 && base <= r.baseRedrawHi) << where;
          EXPECT_EQ(b.s.EnemyReturning, Flag::Off) << where;
        } else {
          ++keptFirstBases;
          EXPECT_TRUE(base >= r.baseFirstLo && base <= r.baseFirstLo + 1139) << where;
          EXPECT_EQ(b.s.EnemyReturning, Flag::On) << where;
        }
      }
    }
  }
  EXPECT_GT(redrawnBases, 0);
  EXPECT_GT(keptFirstBases, 0);
  RecordProperty("most_draws", static_cast<int>(mostDraws));
}

}  // namespace
}  // namespace kl::test
