// A small synthesiser: filters, noise, envelopes and instruments that add notes into a buffer.
#pragma once

#include <cmath>
#include <cstdint>

#include "sound.h"

namespace kl::art {

inline constexpr float kSr = 44100.0f;
inline constexpr float kTau = 6.28318531f;

// Sine of a phase given in radians, from a table: the tunes need tens of millions of these.
inline constexpr int kSineTableSize = 4096;
extern const float* const kSineTable;
inline float FastSin(float radians) {
  float cycles = radians * (1.0f / 6.28318531f);
  cycles -= static_cast<float>(static_cast<int64_t>(cycles)) - (cycles < 0 ? 1.0f : 0.0f);
  const float pos = cycles * kSineTableSize;
  const int i = static_cast<int>(pos) & (kSineTableSize - 1);
  const float f = pos - static_cast<float>(static_cast<int>(pos));
  return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * f;
}

inline float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }
inline size_t At(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kSr); }
inline Samples Silence(float seconds) { return Samples(At(seconds), 0.0f); }

// A fixed-seed white noise source.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed * 2654435761u + 1) {}
  float operator()() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t s_;
};

// The usual second-order filters.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad LowPass(float hz, float q = 0.707f);
  static Biquad HighPass(float hz, float q = 0.707f);
  static Biquad BandPass(float hz, float q);
  void Retune(float hz, float q, int kind);  // kind 0 low, 1 high, 2 band
  float operator()(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Exponential decay from 1, with a short linear attack so notes never click on.
inline float Env(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}
// Sustained note: attack, hold to dur, release.
inline float Gate(float t, float attack, float dur, float release) {
  if (t < 0) return 0;
  const float a = t < attack ? t / attack : 1.0f;
  return t < dur ? a : a * std::max(0.0f, 1.0f - (t - dur) / release);
}

// Instruments: each adds one note at `start` seconds into buffer `out`.
void Pluck(Samples& out, float start, float hz, float dur, float vel, float bright = 0.5f);
void Bell(Samples& out, float start, float hz, float dur, float vel, float ratio = 3.5f);
void SteelDrum(Samples& out, float start, float hz, float dur, float vel);
void SquareLead(Samples& out, float start, float hz, float dur, float vel, float cutoff = 2500);
void Pad(Samples& out, float start, float hz, float dur, float vel, float cutoff = 1200);
void Organ(Samples& out, float start, float hz, float dur, float vel);
void Flute(Samples& out, float start, float hz, float dur, float vel);
void Bass(Samples& out, float start, float hz, float dur, float vel, float grit = 0.3f);
void Marimba(Samples& out, float start, float hz, float dur, float vel);

void Kick(Samples& out, float start, float vel);
void Snare(Samples& out, float start, float vel);
void HiHat(Samples& out, float start, float vel, float length = 0.05f);
void Tom(Samples& out, float start, float hz, float vel);
void Shaker(Samples& out, float start, float vel);

// A roomy echo: a few feedback delays mixed back in.
void Reverb(Samples& s, float mix, float size = 1.0f);
void Echo(Samples& s, float delaySeconds, float feedback, float mix);
void FadeOut(Samples& s, float seconds);
void FadeIn(Samples& s, float seconds);

}  // namespace kl::art
