// The trampoline bounce tick.
#pragma once

namespace kl {

struct TForm1;

void TrampolinaTimerTimer(TForm1& f);

}  // namespace kl
