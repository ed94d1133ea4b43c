// The short sounds: shots, coin, spring, the falling things landing, the enemies' cries.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "synth.h"

namespace kl::art {

namespace {

// Fills a buffer of the given length sample by sample from f(t).
template <typename F>
Samples Render(float seconds, F f) {
  Samples s = Silence(seconds);
  for (size_t i = 0; i < s.size(); ++i) s[i] = f(i / kSr);
  return s;
}

Samples Finish(Samples s) {
  // Hard-edged waves overshoot once the encoder cuts their highest partials: round them first.
  Biquad lp = Biquad::LowPass(9000);
  for (float& v : s) v = lp(v);
  FadeOut(s, 0.02f);
  FadeIn(s, 0.002f);
  Normalise(s);
  return s;
}

// A voice: a buzzing source through two vowel formants, pitch and vowel changing over time.
template <typename Pitch>
Samples Vocal(float seconds, Pitch pitch, float f1a, float f1b, float f2a, float f2b, float growl, uint32_t seed) {
  Biquad b1 = Biquad::BandPass(f1a, 5), b2 = Biquad::BandPass(f2a, 6);
  Noise n(seed);
  float ph = 0;
  return Render(seconds, [&](float t) {
    const float k = t / seconds;
    b1.Retune(f1a + (f1b - f1a) * k, 5, 2);
    b2.Retune(f2a + (f2b - f2a) * k, 6, 2);
    ph += pitch(t) / kSr;
    ph -= std::floor(ph);
    const float src = (2 * ph - 1) * (1 - growl) + growl * n() * (0.6f + 0.4f * std::sin(kTau * 30 * t));
    const float am = 1 - growl * 0.5f * (1 + std::sin(kTau * 28 * t));
    return (b1(src) * 1.2f + b2(src) * 0.8f + 0.15f * src) * am * Gate(t, 0.02f, seconds - 0.12f, 0.12f);
  });
}

}  // namespace

Samples ComposeShot() {
  Noise n(1);
  Biquad lp = Biquad::LowPass(3000);
  float ph = 0;
  return Finish(Render(0.4f, [&](float t) {
    ph += kTau * (60 + 140 * std::exp(-t * 40)) / kSr;
    return 0.9f * lp(n()) * Env(t, 0.0005f, 0.05f) + 0.8f * std::sin(ph) * Env(t, 0.001f, 0.08f) +
           0.2f * n() * Env(t, 0, 0.15f) * 0.3f;
  }));
}

Samples ComposeLaserShot() {
  float ph = 0;
  return Finish(Render(0.35f, [&](float t) {
    ph += (300 + 2200 * std::exp(-t * 14)) / kSr;
    ph -= std::floor(ph);
    return (ph < 0.5f ? 0.6f : -0.6f) * Env(t, 0.002f, 0.12f) + 0.4f * std::sin(kTau * ph * 2) * Env(t, 0.002f, 0.08f);
  }));
}

Samples ComposeCoin() {
  // Two bright notes, the classic pick-up.
  Samples s = Silence(0.5f);
  float ph = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / kSr;
    const float hz = t < 0.08f ? MidiHz(83) : MidiHz(88);
    ph += hz / kSr;
    ph -= std::floor(ph);
    s[i] = (FastSin(kTau * ph) + 0.3f * FastSin(3 * kTau * ph)) * (t < 0.08f ? 1.0f : Env(t - 0.08f, 0.001f, 0.14f));
  }
  return Finish(s);
}

Samples ComposeTrampoline() {
  float ph = 0;
  return Finish(Render(0.6f, [&](float t) {
    const float hz = 180 + 320 * (1 - std::exp(-t * 8)) + 60 * std::sin(kTau * 14 * t) * std::exp(-t * 4);
    ph += kTau * hz / kSr;
    return (std::sin(ph) + 0.3f * std::sin(2 * ph)) * Env(t, 0.004f, 0.22f);
  }));
}

Samples ComposeHammerLanding(int level) {
  Noise n(100 + level);
  switch (level) {
    case 1: {  // an icicle shattering: glassy pings over a hiss
      Samples s = Silence(0.8f);
      Biquad hp = Biquad::HighPass(3000);
      for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * hp(n()) * Env(i / kSr, 0.001f, 0.1f);
      Rng r(7);
      for (int k = 0; k < 9; ++k) {
        // One draw a statement: the order of a call's arguments is the compiler's to choose.
        const float hz = r.Range(2500, 5500), at = r.Range(0, 0.25f);
        Bell(s, at, hz, 0.4f, 0.25f, 1.41f);
      }
      return Finish(s);
    }
    case 2: {  // a rocket exploding: a low boom that rumbles away
      Biquad lp = Biquad::LowPass(600);
      Biquad lp2 = Biquad::LowPass(150);
      float ph = 0;
      return Finish(Render(1.2f, [&](float t) {
        ph += kTau * (40 + 60 * std::exp(-t * 10)) / kSr;
        return lp(n()) * Env(t, 0.002f, 0.35f) + 1.5f * lp2(n()) * Env(t, 0.01f, 0.5f) +
               0.6f * std::sin(ph) * Env(t, 0.001f, 0.2f);
      }));
    }
    case 3: {  // a coconut's hollow bonk
      return Finish(Render(0.45f, [&](float t) {
        return std::sin(kTau * 330 * t) * Env(t, 0.001f, 0.06f) +
               0.6f * std::sin(kTau * 180 * t) * Env(t, 0.001f, 0.12f) + 0.3f * n() * Env(t, 0.0005f, 0.01f);
      }));
    }
    case 4: {  // a pine cone's soft thud in the needles
      Biquad lp = Biquad::LowPass(900);
      Biquad bp = Biquad::BandPass(4000, 1);
      return Finish(Render(0.4f, [&](float t) {
        return std::sin(kTau * (110 + 60 * std::exp(-t * 30)) * t) * Env(t, 0.001f, 0.05f) +
               0.8f * lp(n()) * Env(t, 0.001f, 0.04f) + 0.3f * bp(n()) * Env(t - 0.03f, 0.01f, 0.08f);
      }));
    }
    default: {  // an iron trap slamming shut: clang of inharmonic partials, a chain's rattle
      Samples s = Render(1.2f, [&](float t) {
        const float parts[5] = {220, 563, 1034, 1651, 2411};
        float v = 0;
        for (int k = 0; k < 5; ++k) v += std::sin(kTau * parts[k] * t) * std::exp(-t * (3 + k * 2.5f)) / (1 + k * 0.5f);
        return v * Env(t, 0.001f, 2.0f) + 0.5f * n() * Env(t, 0.0005f, 0.02f);
      });
      Rng r(9);
      for (int k = 0; k < 8; ++k) {
        const float hz = r.Range(3000, 4500), at = 0.15f + k * 0.05f + r.Range(0, 0.02f);
        Bell(s, at, hz, 0.08f, 0.12f, 1.7f);
      }
      return Finish(s);
    }
  }
}

Samples ComposeEnemyVoice(int level) {
  switch (level) {
    case 1: {  // a penguin's honking squawk, twice
      Samples s = Silence(0.7f);
      for (int k = 0; k < 2; ++k) {
        Samples v = Vocal(
            0.25f, [](float t) { return 520 + 380 * std::sin(3.14159f * t / 0.25f); }, 800, 1100, 1800, 2400, 0.15f, 5);
        for (size_t i = 0; i < v.size(); ++i) s[At(k * 0.32f) + i] += v[i];
      }
      return Finish(s);
    }
    case 2: {  // the saucer's warbling hum
      float ph = 0;
      return Finish(Render(0.9f, [&](float t) {
        ph += kTau * (700 + 250 * std::sin(kTau * 7 * t) + 200 * t) / kSr;
        return std::sin(ph) * Gate(t, 0.05f, 0.7f, 0.2f) * (0.7f + 0.3f * std::sin(kTau * 3 * t));
      }));
    }
    case 3:  // the pirate's "arr!"
      return Finish(Vocal(
          0.8f, [](float t) { return 150 - 30 * t; }, 750, 450, 1250, 1100, 0.35f, 6));
    case 4:  // the bear's roar
      return Finish(Vocal(
          1.2f, [](float t) { return 90 + 40 * std::sin(3.14159f * t / 1.2f); }, 500, 650, 900, 1100, 0.6f, 7));
    default: {  // a bat's high chirps
      Samples s = Silence(0.55f);
      for (int k = 0; k < 4; ++k) {
        float ph = 0;
        const size_t s0 = At(k * 0.12f);
        for (size_t i = 0; i < At(0.06f); ++i) {
          const float t = i / kSr;
          ph += kTau * (5200 - 25000 * t) / kSr;
          s[s0 + i] += std::sin(ph) * std::sin(3.14159f * t / 0.06f);
        }
      }
      return Finish(s);
    }
  }
}

Samples ComposeEnemyHit(int level) {
  Noise n(200 + level);
  switch (level) {
    case 2: {  // a zap on the saucer's hull
      float ph = 0;
      return Finish(Render(0.35f, [&](float t) {
        ph += (1500 - 3000 * t) / kSr;
        ph -= std::floor(ph);
        return ((ph < 0.5f ? 0.5f : -0.5f) + 0.4f * n()) * Env(t, 0.001f, 0.09f);
      }));
    }
    case 3: {  // the pirate's grunt
      Samples s = Vocal(
          0.35f, [](float t) { return 160 - 80 * t; }, 600, 400, 1000, 900, 0.3f, 8);
      for (size_t i = 0; i < At(0.03f); ++i) s[i] += 0.6f * n() * (1 - i / (kSr * 0.03f));
      return Finish(s);
    }
    default: {  // the bear's short growl and a thump on fur
      Samples s = Vocal(
          0.45f, [](float t) { return 110 - 30 * t; }, 550, 450, 950, 800, 0.55f, 9);
      Biquad lp = Biquad::LowPass(400);
      for (size_t i = 0; i < At(0.1f); ++i) s[i] += 0.8f * lp(n()) * Env(i / kSr, 0.001f, 0.03f);
      return Finish(s);
    }
  }
}

Samples ComposeEnemyDeath(int level) {
  Noise n(300 + level);
  switch (level) {
    case 1:  // the penguin's falling squawk (its hit too, so it stays short)
      return Finish(Vocal(
          0.55f, [](float t) { return 900 - 900 * t; }, 1100, 600, 2400, 1500, 0.2f, 10));
    case 2: {  // the saucer spirals down and bursts
      Samples s = Silence(1.4f);
      float ph = 0;
      for (size_t i = 0; i < At(0.9f); ++i) {
        const float t = i / kSr;
        ph += kTau * (900 * std::exp(-t * 2.5f) + 120 * std::sin(kTau * 9 * t)) / kSr;
        s[i] += 0.7f * std::sin(ph) * Gate(t, 0.01f, 0.8f, 0.1f);
      }
      Biquad lp = Biquad::LowPass(500);
      for (size_t i = At(0.8f); i < s.size(); ++i) s[i] += 1.2f * lp(n()) * Env(i / kSr - 0.8f, 0.002f, 0.2f);
      return Finish(s);
    }
    case 3:  // the pirate's long "arrgh" falling away
      return Finish(Vocal(
          1.1f, [](float t) { return 170 - 90 * t; }, 800, 350, 1300, 800, 0.4f, 11));
    case 4:  // the bear's last groan
      return Finish(Vocal(
          1.6f, [](float t) { return 100 - 45 * t; }, 650, 350, 1100, 700, 0.55f, 12));
    default: {  // the bat's squeak, hit or killed, and a puff
      Samples s = Silence(0.5f);
      float ph = 0;
      for (size_t i = 0; i < At(0.25f); ++i) {
        const float t = i / kSr;
        ph += kTau * (4200 - 9000 * t) / kSr;
        s[i] += std::sin(ph) * std::sin(3.14159f * t / 0.25f);
      }
      Biquad bp = Biquad::BandPass(1500, 1);
      for (size_t i = At(0.2f); i < s.size(); ++i) s[i] += 1.5f * bp(n()) * Env(i / kSr - 0.2f, 0.01f, 0.08f);
      return Finish(s);
    }
  }
}

}  // namespace kl::art
