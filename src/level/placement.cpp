// Random horizontal places for the wall, trampoline, hammer and the enemy's patrol, so that
// none of them gets in another's way (the hammer may hang above the wall).
#include "level/placement.h"

#include <algorithm>

#include "form/form.h"
#include "form/layout.h"
#include "level/free_places.h"
#include "toolkit/checked.h"

namespace kl {

namespace {

// Obstacles are drawn as RandomBelow(span - width) + 60: never over the character's start.
constexpr int32_t kFieldLeft = 60;
constexpr int32_t kFieldSpan = 1140;
constexpr int32_t kTrampolineFirstSpan = 900;  // a new screen's first trampoline keeps off the far end
constexpr int32_t kHammerNewScreenSpan = 1100;
constexpr int32_t kBaseLeft = 6;
constexpr int32_t kBaseLevelStartSpan = 1100;
constexpr int32_t kBaseNewScreenSpan = 1140;
constexpr int32_t kFirstBaseBack = 10;  // a new screen's first base may lie left of the window

// Ordinary draws of the enemy's base before a clear base is picked at once; the pick is uniform
// over the same clear bases, so the layouts look the same, only rare narrow gaps are found sooner.
constexpr int kBaseDraws = 32;
// Fresh trampoline and hammer places tried when they leave the patrol no room, before room is made.
constexpr int kReshuffles = 8;
// Ordinary re-draws of the trampoline (off the wall) or the hammer (off the trampoline) before a
// clear place is picked at once, as for the enemy's base.
constexpr int kObstacleDraws = 32;

bool ClearOf(const Sprite& a, const Sprite& b) { return a.Right() < b.Left || b.Right() < a.Left; }

int32_t PatrolLength(const TForm1& f) { return Add(f.ImageEnemy.Width, kPatrolWalk); }
int32_t PatrolEnd(const TForm1& f) { return Add(f.state.EnemyBaseX, PatrolLength(f)); }

bool PatrolClearOf(const TForm1& f, const Sprite& x) { return x.Right() < f.state.EnemyBaseX || x.Left > PatrolEnd(f); }

bool PatrolClear(const TForm1& f) {
  return PatrolClearOf(f, f.Arrow) && PatrolClearOf(f, f.murik) && PatrolClearOf(f, f.Kladivo);
}

int32_t DrawLeft(TForm1& f, int32_t span, int32_t width, int32_t offset) {
  return Add(RandomBelow(f, Sub(span, width)), offset);
}

int32_t DrawObstacleLeft(TForm1& f, int32_t span, const Sprite& x) { return DrawLeft(f, span, x.Width, kFieldLeft); }

Stretch Blocks(int32_t moverWidth, const Sprite& x) { return BlockedBy(moverWidth, x.Left, x.Right()); }

// Draws `x` again the ordinary way while it touches `other`. A clear place is found within a few
// draws with the game's sizes; after kObstacleDraws one is picked among the clear places at once
// (uniform over the same places), and where there is none (a sprite wider than its span, which
// only a test can set) `x` stays where the last draw put it.
void RedrawClearOf(TForm1& f, Sprite& x, const Sprite& other, int32_t span) {
  for (int i = 0; i < kObstacleDraws; ++i) {
    if (ClearOf(x, other)) return;
    x.Left = DrawObstacleLeft(f, span, x);
  }
  if (ClearOf(x, other)) return;
  // The places a draw reaches: RandomBelow(span - width) + 60, where RandomBelow(n <= 0) is 0.
  const int64_t last = int64_t{kFieldLeft} + std::max<int64_t>(int64_t{span} - x.Width, 1) - 1;
  const FreePlaces<1> clear(kFieldLeft, last, {Blocks(x.Width, other)});
  if (clear.Count() == 0) return;
  x.Left = static_cast<int32_t>(clear.Nth(RandomBelow(f, static_cast<int32_t>(clear.Count()))));
}

void KeepTrampolineOffWall(TForm1& f) { RedrawClearOf(f, f.Arrow, f.murik, kFieldSpan); }

void KeepHammerOffTrampoline(TForm1& f, int32_t span) { RedrawClearOf(f, f.Kladivo, f.Arrow, span); }

// How the two variants differ once the wall stands.
struct Variant {
  int32_t baseSpan;               // a re-drawn base is RandomBelow(baseSpan - enemy width) + 6
  int32_t hammerSpan;             // a re-drawn hammer is RandomBelow(hammerSpan - width) + 60
  bool baseRedrawRestartsPatrol;  // a re-drawn base puts the enemy at it at the next patrol tick
  void (*scatter)(TForm1&);       // trampoline and hammer drawn afresh by their own rules
};

void ScatterAtLevelStart(TForm1& f) {
  f.Arrow.Left = DrawObstacleLeft(f, kFieldSpan, f.Arrow);
  KeepTrampolineOffWall(f);
  f.Kladivo.Left = DrawObstacleLeft(f, kFieldSpan, f.Kladivo);
  KeepHammerOffTrampoline(f, kFieldSpan);
}

void ScatterOnNewScreen(TForm1& f) {
  f.Kladivo.Left = DrawObstacleLeft(f, kFieldSpan, f.Kladivo);
  f.Arrow.Left = Add(RandomBelow(f, kTrampolineFirstSpan), kFieldLeft);
  KeepTrampolineOffWall(f);
  KeepHammerOffTrampoline(f, kHammerNewScreenSpan);
}

constexpr Variant kLevelStart{kBaseLevelStartSpan, kFieldSpan, false, ScatterAtLevelStart};
constexpr Variant kNewScreen{kBaseNewScreenSpan, kHammerNewScreenSpan, true, ScatterOnNewScreen};

void SetBase(TForm1& f, const Variant& v, int64_t base) {
  f.state.EnemyBaseX = static_cast<int32_t>(base);
  if (v.baseRedrawRestartsPatrol) {
    f.state.EnemyPlaced = Flag::Off;
    f.state.EnemyReturning = Flag::Off;
  }
}

int64_t BaseRangeEnd(const TForm1& f, const Variant& v) {
  return int64_t{kBaseLeft} + Sub(v.baseSpan, f.ImageEnemy.Width) - 1;
}

FreePlaces<3> ClearBases(const TForm1& f, const Variant& v) {
  const int32_t len = PatrolLength(f);
  return FreePlaces<3>(kBaseLeft, BaseRangeEnd(f, v),
                       {Blocks(len, f.Arrow), Blocks(len, f.murik), Blocks(len, f.Kladivo)});
}

void DrawClearBase(TForm1& f, const Variant& v, const FreePlaces<3>& clear) {
  for (int i = 0; i < kBaseDraws; ++i) {
    SetBase(f, v, DrawLeft(f, v.baseSpan, f.ImageEnemy.Width, kBaseLeft));
    if (PatrolClear(f)) return;
  }
  SetBase(f, v, clear.Nth(RandomBelow(f, static_cast<int32_t>(clear.Count()))));
}

// The last resort after unlucky scatters: a base clear of the wall, then the trampoline and the
// hammer drawn among the places their re-draws reach that keep clear of it. With the game's sizes
// each step always has a place; with none the layout is left as it stands.
void MakeRoomForPatrol(TForm1& f, const Variant& v) {
  const int32_t len = PatrolLength(f);
  FreePlaces<1> bases(kBaseLeft, BaseRangeEnd(f, v), {Blocks(len, f.murik)});
  if (bases.Count() == 0) return;
  SetBase(f, v, bases.Nth(RandomBelow(f, static_cast<int32_t>(bases.Count()))));
  const Stretch patrol{f.state.EnemyBaseX, PatrolEnd(f)};

  const int32_t tw = f.Arrow.Width;
  FreePlaces<2> trampolines(kFieldLeft, int64_t{kFieldLeft} + Sub(kFieldSpan, tw) - 1,
                            {Blocks(tw, f.murik), BlockedBy(tw, patrol.from, patrol.to)});
  if (trampolines.Count() == 0) return;
  f.Arrow.Left = static_cast<int32_t>(trampolines.Nth(RandomBelow(f, static_cast<int32_t>(trampolines.Count()))));

  const int32_t hw = f.Kladivo.Width;
  FreePlaces<2> hammers(kFieldLeft, int64_t{kFieldLeft} + Sub(v.hammerSpan, hw) - 1,
                        {Blocks(hw, f.Arrow), BlockedBy(hw, patrol.from, patrol.to)});
  if (hammers.Count() == 0) return;
  f.Kladivo.Left = static_cast<int32_t>(hammers.Nth(RandomBelow(f, static_cast<int32_t>(hammers.Count()))));
}

// Draws the base the ordinary way while some base of the range is clear. When the trampoline, wall
// and hammer leave none, drawing could go on for ever: the trampoline and hammer are scattered
// afresh until they leave a gap, and after a few tries room is made outright.
void SeekClearPatrol(TForm1& f, const Variant& v) {
  for (int round = 0; !PatrolClear(f); ++round) {
    const FreePlaces<3> clear = ClearBases(f, v);
    if (clear.Count() > 0) {
      DrawClearBase(f, v, clear);
      return;
    }
    if (round == kReshuffles) {
      MakeRoomForPatrol(f, v);
      return;
    }
    v.scatter(f);
  }
}

}  // namespace

int32_t RandomBelow(TForm1& f, int32_t n) { return f.random.Below(n); }

// The trampoline, hammer and base carried over from the last screen stay unless they collide.
void PlaceForLevelStart(TForm1& f) {
  f.murik.Left = DrawObstacleLeft(f, kFieldSpan, f.murik);
  KeepTrampolineOffWall(f);
  KeepHammerOffTrampoline(f, kFieldSpan);
  KeepPatrolClear(f, PlacementKind::LevelStart);
}

// A first base that is clear lets the enemy walk into its new span from where it stands.
void PlaceForNewScreen(TForm1& f) {
  f.murik.Left = DrawObstacleLeft(f, kFieldSpan, f.murik);
  ScatterOnNewScreen(f);
  f.state.EnemyBaseX = Sub(Sub(RandomBelow(f, kBaseNewScreenSpan), f.ImageEnemy.Width), kFirstBaseBack);
  KeepPatrolClear(f, PlacementKind::NewScreen);
}

void KeepPatrolClear(TForm1& f, PlacementKind kind) {
  SeekClearPatrol(f, kind == PlacementKind::LevelStart ? kLevelStart : kNewScreen);
}

}  // namespace kl
