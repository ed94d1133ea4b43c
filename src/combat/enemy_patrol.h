// The enemy walking out and back along its stretch, with its health bar.
#pragma once

namespace kl {

struct TForm1;

void EnemyTimerTimer(TForm1& f);

}  // namespace kl
