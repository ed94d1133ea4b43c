// Random horizontal places for the wall, trampoline, hammer and the enemy's patrol.
#pragma once

#include <cstdint>

namespace kl {

struct TForm1;

int32_t RandomBelow(TForm1& f, int32_t n);
void PlaceForLevelStart(TForm1& f);
void PlaceForNewScreen(TForm1& f);

}  // namespace kl
