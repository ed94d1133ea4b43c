// The sound table: events by channel and level.
#include "form/sound_table.h"

#include "form/common_files.h"
#include "form/form.h"
#include "form/level_table.h"

namespace kl {

// Maps an event to a fixed channel and a file, then plays that pair on the form. Coin and
// trampoline sounds are the same everywhere; the others come from the level's row, which is null
// outside 1 to 5.
SoundRef SoundFor(SoundEvent event, int32_t level) {
  const LevelRow* row = LevelRowFor(level);
  switch (event) {
    case SoundEvent::CoinPickup:
      return {3, kCoinSound};
    case SoundEvent::Trampoline:
      return {4, kTrampolineSound};
    case SoundEvent::Shot:
      return {1, row ? row->shot : kShotSound};  // keys on the map before any level: the plain shot
    case SoundEvent::Music:
      return {6, row ? row->music : nullptr};
    case SoundEvent::HammerLanding:
      return {5, row ? row->hammerLanding : nullptr};
    case SoundEvent::EnemyVoice:
      return {2, row ? row->enemyVoice : nullptr};
    case SoundEvent::EnemyHit:
      return {3, row ? row->enemyHit : nullptr};
    case SoundEvent::EnemyDeath:
      return {3, row ? row->enemyDeath : nullptr};
  }
  return {0, nullptr};
}

void PlayEventSound(TForm1& f, SoundEvent event) {
  SoundRef ref = SoundFor(event, f.state.CurrentLevel);
  // The null test comes before the channel lookup: at level 0 Music has no file and stays silent,
  // while Shot still plays on channel 1.
  if (ref.file) PlaySound(f.Channel(ref.channel), f.audio, f.files, ref.file);
}

}  // namespace kl
