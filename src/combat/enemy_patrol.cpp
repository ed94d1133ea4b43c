// The enemy walking 110 px out and back along its stretch at 5 px a tick, its health bar moving with it.
#include "combat/enemy_patrol.h"

#include "form/form.h"
#include "form/layout.h"
#include "form/sound_table.h"
#include "toolkit/checked.h"

namespace kl {

void EnemyTimerTimer(TForm1& f) {
  GameState& s = f.state;
  if (s.EnemyAlive != Flag::On) return;

  Sprite& enemy = f.ImageEnemy;
  Sprite& bar = f.ZivotEnemy;
  enemy.Visible = true;

  // The bar is centred over the enemy only here; afterwards it keeps that offset, whatever
  // width the enemy or the bar has later.
  if (s.EnemyPlaced == Flag::Off) {
    enemy.Left = s.EnemyBaseX;
    bar.Left = Sub(Add(enemy.Left, Half(enemy.Width)), Half(bar.Width));
    s.EnemyPlaced = Flag::On;
  }

  // Both turns compare with the current stretch, never resetting the enemy's own position, so an
  // enemy whose stretch moved walks over to it on its old grid of kPatrolStep.
  if (s.EnemyReturning == Flag::Off) {
    enemy.Left = Add(enemy.Left, kPatrolStep);
    bar.Left = Add(bar.Left, kPatrolStep);
    if (enemy.Left > Add(s.EnemyBaseX, kPatrolWalk)) s.EnemyReturning = Flag::On;
  }
  // Tested after walking out, so the tick that turns the enemy also takes its first step back.
  if (s.EnemyReturning == Flag::On) {
    enemy.Left = Sub(enemy.Left, kPatrolStep);
    bar.Left = Sub(bar.Left, kPatrolStep);
    // Back within one step of its base: it turns there (and calls out).
    if (enemy.Left < Add(s.EnemyBaseX, kPatrolStep)) {
      s.EnemyReturning = Flag::Off;
      PlayEventSound(f, SoundEvent::EnemyVoice);
    }
  }
}

}  // namespace kl
