// The hammer that keeps falling from the top of the window.
#pragma once

namespace kl {

struct TForm1;

void KladivoTimerTimer(TForm1& f);

}  // namespace kl
