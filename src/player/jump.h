// The jump tick: rise, fall and landings, then the screen advance and the pose revert.
#pragma once

namespace kl {

struct TForm1;

void SkokTimerTimer(TForm1& f);

}  // namespace kl
