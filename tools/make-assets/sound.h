// Compositions of every sound of the game: mono samples at 44100 Hz in -1..1.
#pragma once

#include <vector>

namespace kl::art {

using Samples = std::vector<float>;

// level is 1..5: cave, space, beach, forest, dungeon.
Samples ComposeMusic(int level);
Samples ComposeHammerLanding(int level);
Samples ComposeEnemyVoice(int level);
Samples ComposeEnemyHit(int level);
Samples ComposeEnemyDeath(int level);
Samples ComposeShot();
Samples ComposeLaserShot();
Samples ComposeCoin();
Samples ComposeTrampoline();

// Scales a sound so that its loudest sample sits at peak (about -2 dBFS by default, leaving room
// for the encoder's small overshoot).
inline constexpr float kSoundPeak = 0.79f;
void Normalise(Samples& s, float peak = kSoundPeak);

}  // namespace kl::art
