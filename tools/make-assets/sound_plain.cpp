// Plain first sounds: short sine tones, one pitch per sound.
#include <algorithm>
#include <cmath>

#include "sound.h"

namespace kl::art {

namespace {
// Makes every sound as a single sine tone with a fixed length. Level sounds shift the pitch by a
// fixed number of hertz per level, so ComposeMusic(2) is 220 + 60 = 280 Hz. Tones peak at about
// 0.5, and Normalise is there for callers that want another level.
Samples Tone(float hz, float seconds) {
  Samples s(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / 44100.0f;
    // Ramps over 20 ms at both ends (0.02 * 50 = 1), so the tone starts and stops without a click.
    const float env = std::min(1.0f, std::min(t, seconds - t) * 50.0f);
    s[i] = 0.5f * env * std::sin(6.2831853f * hz * t);
  }
  return s;
}
}  // namespace

void Normalise(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  // An all-zero or empty sound is left as it is, which avoids dividing by zero.
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

Samples ComposeMusic(int level) { return Tone(220.0f + 30 * level, 3.0f); }
Samples ComposeHammerLanding(int level) { return Tone(100.0f + 10 * level, 0.3f); }
Samples ComposeEnemyVoice(int level) { return Tone(300.0f + 20 * level, 0.4f); }
Samples ComposeEnemyHit(int level) { return Tone(500.0f + 20 * level, 0.2f); }
Samples ComposeEnemyDeath(int level) { return Tone(150.0f + 20 * level, 0.6f); }
Samples ComposeShot() { return Tone(800, 0.15f); }
Samples ComposeLaserShot() { return Tone(1200, 0.2f); }
Samples ComposeCoin() { return Tone(1500, 0.2f); }
Samples ComposeTrampoline() { return Tone(400, 0.3f); }

}  // namespace kl::art
