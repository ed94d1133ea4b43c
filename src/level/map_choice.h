// The level-select map: the hand pointer over open levels, choosing a level, completing it.
#pragma once

#include <cstdint>

namespace kl {

struct TForm1;

void mapMouseMove(TForm1& f, int32_t X, int32_t Y);
void mapClick(TForm1& f);
void ChooseLevel(TForm1& f);
void CompleteLevel(TForm1& f);

}  // namespace kl
