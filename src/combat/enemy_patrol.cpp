// (to be written)
#include "combat/enemy_patrol.h"

#include "form/form.h"

namespace kl {

void EnemyTimerTimer(TForm1&) {}

}  // namespace kl
