// Which sound plays on which channel for each event, by the current level.
#pragma once

#include <cstdint>

namespace kl {

struct TForm1;

enum class SoundEvent { CoinPickup, Trampoline, Music, Shot, HammerLanding, EnemyVoice, EnemyHit, EnemyDeath };

struct SoundRef {
  int channel;       // 1..6 for MP1..MP6
  const char* file;  // nullptr: this level has no sound for the event
};

SoundRef SoundFor(SoundEvent event, int32_t level);

// Plays the event's sound for CurrentLevel on its channel; does nothing when there is none.
void PlayEventSound(TForm1& f, SoundEvent event);

}  // namespace kl
