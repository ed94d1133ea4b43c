// Shooting: the shot start at a Space key press, and the bullet's flight, hits and the coin drop.
#pragma once

namespace kl {

struct TForm1;

void StartShot(TForm1& f);
void StrelaTimerTimer(TForm1& f);

}  // namespace kl
