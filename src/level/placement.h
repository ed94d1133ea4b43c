// Random horizontal places for the wall, trampoline, hammer and the enemy's patrol.
#pragma once

#include <cstdint>

namespace kl {

struct TForm1;

int32_t RandomBelow(TForm1& f, int32_t n);
void PlaceForLevelStart(TForm1& f);
void PlaceForNewScreen(TForm1& f);

// The last step of either placement, once the wall, trampoline and hammer stand and a base has
// been tried: the base is re-drawn until the patrol is clear of all three, and when no base of
// the range can be, the trampoline and hammer are moved until one can.
enum class PlacementKind { LevelStart, NewScreen };
void KeepPatrolClear(TForm1& f, PlacementKind kind);

}  // namespace kl
