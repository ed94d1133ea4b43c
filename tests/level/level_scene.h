// Helpers for the level-flow tests: choosing a level with the mouse, and a bare form sized like a
// level for the placement's tests, which need no pictures.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "form/level_table.h"
#include "form/map_hot_areas.h"
#include "level/map_choice.h"
#include "support/fixtures.h"

namespace kl::test {

// The middle of a level's place on the map.
inline std::pair<int32_t, int32_t> PlaceOf(int level) {
  const HotArea& a = kHotAreas[level - 1];
  return {(a.xFrom + a.xTo) / 2, (a.yFrom + a.yTo) / 2};
}

struct LevelFixture : GameFixture {
  using GameFixture::GameFixture;

  // Points at the level's place, then clicks (the click itself carries no position).
  void Choose(int level) {
    auto [x, y] = PlaceOf(level);
    mapMouseMove(f, x, y);
    mapClick(f);
  }

  // The last level's third screen, the character standing past the completion line.
  void StandAtLevelEnd(int32_t left = 1060) {
    s.ScreenNo = 3;
    f.Postava.Left = left;
  }

  std::vector<std::string> MusicPlayed() const {
    std::vector<std::string> out;
    for (const auto& [channel, file] : audio.opened)
      if (channel == 6) out.push_back(file);
    return out;
  }
};

// A second, independent game inside one test, for tables whose cases each need a fresh start.
struct FreshGame : LevelFixture {
  using LevelFixture::LevelFixture;
  void TestBody() override {}
};

// The widths the placement compares, as a level's set-up leaves them.
inline void SizeLike(TForm1& f, int level) {
  const LevelRow& row = *LevelRowFor(level);
  f.murik.Width = row.wallSize.width;
  f.Kladivo.Width = row.hammerWidth;
  f.ImageEnemy.Width = row.enemySize.width;
  f.Arrow.Width = 40;
}

inline bool Clear(int32_t aLeft, int32_t aWidth, int32_t bLeft, int32_t bWidth) {
  return aLeft + aWidth < bLeft || bLeft + bWidth < aLeft;
}

// Every pair the placement keeps apart: trampoline and wall, hammer and trampoline, and the
// enemy's whole patrol (its base to base + width + 110) and each of the three.
inline std::string Overlaps(const TForm1& f) {
  std::string out;
  const int32_t patrol = f.ImageEnemy.Width + 110;
  auto check = [&](bool ok, const char* what) {
    if (!ok) out += std::string(what) + "; ";
  };
  check(Clear(f.Arrow.Left, f.Arrow.Width, f.murik.Left, f.murik.Width), "trampoline/wall");
  check(Clear(f.Kladivo.Left, f.Kladivo.Width, f.Arrow.Left, f.Arrow.Width), "hammer/trampoline");
  check(Clear(f.state.EnemyBaseX, patrol, f.Arrow.Left, f.Arrow.Width), "patrol/trampoline");
  check(Clear(f.state.EnemyBaseX, patrol, f.murik.Left, f.murik.Width), "patrol/wall");
  check(Clear(f.state.EnemyBaseX, patrol, f.Kladivo.Left, f.Kladivo.Width), "patrol/hammer");
  return out;
}

}  // namespace kl::test
