// The synthesiser's filters and instruments; every note is shaped so it starts and ends at zero.
#include "synth.h"

#include <algorithm>
#include <vector>

namespace kl::art {

// Holds the filters, the instruments and the effects that work on a whole sound. An instrument
// turns its start time into a sample index and adds its note to the caller's buffer through AddAt,
// so notes overlap freely and may run past the end. Most keep a phase or filter state local to the
// note, so calls don't affect one another. Reverb, Echo, the fades and Normalise instead rewrite
// the finished buffer in place, so they belong after the notes.
void Biquad::Retune(float hz, float q, int kind) {
  // Keeps the frequency above zero and below half the sample rate, where the formulas still give a
  // usable filter.
  hz = std::clamp(hz, 10.0f, kSr * 0.45f);
  const float w = kTau * hz / kSr, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  const float a0 = 1 + alpha;
  if (kind == 0) {
    // All coefficients are divided by a0, so the filter itself needs no scaling of its output
    // term.
    b0 = (1 - cw) / 2 / a0;
    b1 = (1 - cw) / a0;
    b2 = b0;
  } else if (kind == 1) {
    b0 = (1 + cw) / 2 / a0;
    b1 = -(1 + cw) / a0;
    b2 = b0;
  } else {
    // This form of band-pass has a gain of 1 at its centre, whatever q is.
    b0 = alpha / a0;
    b1 = 0;
    b2 = -alpha / a0;
  }
  a1 = -2 * cw / a0;
  a2 = (1 - alpha) / a0;
}

Biquad Biquad::LowPass(float hz, float q) {
  Biquad b;
  b.Retune(hz, q, 0);
  return b;
}
Biquad Biquad::HighPass(float hz, float q) {
  Biquad b;
  b.Retune(hz, q, 1);
  return b;
}
Biquad Biquad::BandPass(float hz, float q) {
  Biquad b;
  b.Retune(hz, q, 2);
  return b;
}

namespace {

// The table has one entry more than a full turn, so the index kSineTableSize is still valid and
// closes the cycle.
const float* MakeSineTable() {
  static float v[kSineTableSize + 1];
  for (int i = 0; i <= kSineTableSize; ++i) v[i] = static_cast<float>(std::sin(6.283185307179586 * i / kSineTableSize));
  return v;
}

}  // namespace

// Filled by dynamic initialisation, so a static initialiser in another source file can't count on
// it being ready.
const float* const kSineTable = MakeSineTable();

namespace {

// Drops whatever falls past the end, so an instrument needn't check how much room is left.
void AddAt(Samples& out, size_t i, float v) {
  if (i < out.size()) out[i] += v;
}

}  // namespace

void Pluck(Samples& out, float start, float hz, float dur, float vel, float bright) {
  // Karplus-Strong: a burst of noise circulating in a delay line as long as one period.
  const int period = std::max(2, static_cast<int>(kSr / hz));
  std::vector<float> line(period);
  // Seeded from pitch and start, so the same note gets the same burst of noise on every run.
  Noise n(static_cast<uint32_t>(hz * 100 + start * 1000));
  for (float& v : line) v = n();
  const size_t s0 = At(start), len = At(dur + 0.3f);
  float prev = 0;
  for (size_t i = 0; i < len; ++i) {
    const size_t j = i % period;
    const float v = line[j];
    // Mixing in the previous sample is a gentle low-pass, stronger as bright falls, and 0.996
    // loses a little on every lap. High notes have a shorter line, make more laps a second and so
    // die away sooner.
    line[j] = 0.996f * (bright * v + (1 - bright) * prev);
    prev = v;
    const float t = i / kSr;
    // Fades in a straight line over the 0.3 seconds that len adds after dur.
    const float tail = t > dur ? std::max(0.0f, 1 - (t - dur) / 0.3f) : 1.0f;
    AddAt(out, s0 + i, v * vel * tail * std::min(1.0f, t * 800));
  }
}

void Bell(Samples& out, float start, float hz, float dur, float vel, float ratio) {
  const size_t s0 = At(start), len = At(dur);
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    const float e = Env(t, 0.002f, dur * 0.3f) * std::min(1.0f, (dur - t) * 50);
    // Frequency modulation up to 2 radians deep. Its decay is shorter than the bell's own (0.12
    // against 0.3 of dur), so the strike is bright and the ring purer.
    const float mod = FastSin(kTau * hz * ratio * t) * 2.0f * Env(t, 0.001f, dur * 0.12f);
    AddAt(out, s0 + i, vel * e * FastSin(kTau * hz * t + mod));
  }
}

void SteelDrum(Samples& out, float start, float hz, float dur, float vel) {
  const size_t s0 = At(start), len = At(dur + 0.4f);
  float ph1 = 0, ph2 = 0, ph3 = 0;
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    // Starts 3% sharp and settles quickly, like a struck pan. Since the pitch moves, the phases
    // are summed sample by sample; sine of f * t would bend wrongly.
    const float f = hz * (1 + 0.03f * std::exp(-t * 40));
    ph1 += kTau * f / kSr;
    ph2 += kTau * f * 2.0f / kSr;
    // Slightly off the third harmonic, which adds a metallic shimmer.
    ph3 += kTau * f * 3.02f / kSr;
    const float e = Env(t, 0.003f, 0.35f) * std::min(1.0f, (dur + 0.4f - t) * 40);
    AddAt(out, s0 + i,
          vel * e * (FastSin(ph1) + 0.5f * FastSin(ph2) * std::exp(-t * 6) + 0.25f * FastSin(ph3) * std::exp(-t * 10)));
  }
}

void SquareLead(Samples& out, float start, float hz, float dur, float vel, float cutoff) {
  const size_t s0 = At(start), len = At(dur + 0.12f);
  Biquad lp = Biquad::LowPass(cutoff, 0.9f);
  float ph = 0;
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    // The vibrato grows over the first quarter second, so short notes stay nearly steady.
    const float vib = 1 + 0.006f * FastSin(kTau * 5.5f * t) * std::min(1.0f, t * 4);
    ph += hz * vib / kSr;
    ph -= std::floor(ph);
    const float sq = ph < 0.5f ? 1.0f : -1.0f;
    AddAt(out, s0 + i, vel * Gate(t, 0.01f, dur, 0.1f) * lp(sq) * 0.5f);
  }
}

void Pad(Samples& out, float start, float hz, float dur, float vel, float cutoff) {
  const size_t s0 = At(start), len = At(dur + 0.8f);
  Biquad lp = Biquad::LowPass(cutoff, 0.6f);
  // Three sawtooths 0.4% apart beat slowly against each other, and the spread starting phases keep
  // them from beginning in step.
  const float detune[3] = {1.0f, 1.004f, 0.996f};
  float ph[3] = {0, 0.33f, 0.66f};
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    float v = 0;
    for (int k = 0; k < 3; ++k) {
      ph[k] += hz * detune[k] / kSr;
      if (ph[k] >= 1) ph[k] -= 1;
      v += 2 * ph[k] - 1;
    }
    AddAt(out, s0 + i, vel * Gate(t, 0.4f, dur, 0.8f) * lp(v) / 3);
  }
}

void Organ(Samples& out, float start, float hz, float dur, float vel) {
  const size_t s0 = At(start), len = At(dur + 0.2f);
  const float parts[5] = {1, 2, 3, 4, 8}, amps[5] = {1, 0.6f, 0.35f, 0.25f, 0.1f};
  float ph = 0;
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    ph += kTau * hz / kSr;
    // Taking off a full turn is inaudible because the entries of parts are whole numbers; a
    // fractional one would jump here and click.
    if (ph > kTau) ph -= kTau;
    float v = 0;
    for (int k = 0; k < 5; ++k) v += amps[k] * FastSin(ph * parts[k]);
    const float trem = 1 + 0.08f * FastSin(kTau * 6 * t);
    // 2.3 is the sum of amps, so the five parts together stay within 1 before the tremolo.
    AddAt(out, s0 + i, vel * Gate(t, 0.03f, dur, 0.2f) * v * trem / 2.3f);
  }
}

void Flute(Samples& out, float start, float hz, float dur, float vel) {
  const size_t s0 = At(start), len = At(dur + 0.1f);
  Noise n(static_cast<uint32_t>(hz * 7 + start * 100));
  Biquad breath = Biquad::BandPass(hz * 2, 2);
  float ph = 0;
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    // Vibrato starts after 0.15 s and is full at 0.4 s, since 0.25 * 4 = 1.
    const float vib = 1 + 0.008f * FastSin(kTau * 5 * t) * std::clamp((t - 0.15f) * 4, 0.0f, 1.0f);
    ph += kTau * hz * vib / kSr;
    const float v = FastSin(ph) + 0.15f * FastSin(2 * ph) + 0.3f * breath(n());
    AddAt(out, s0 + i, vel * Gate(t, 0.06f, dur, 0.1f) * v);
  }
}

void Bass(Samples& out, float start, float hz, float dur, float vel, float grit) {
  const size_t s0 = At(start), len = At(dur + 0.05f);
  Biquad lp = Biquad::LowPass(hz * 4, 1.0f);
  float ph = 0, decay = 1;
  // Multiplied in once per sample, this lets the level fall to 1/e after 0.6 + dur seconds. A
  // one-second note still has about 54% at its end.
  const float fall = std::exp(-1 / (kSr * (0.6f + dur)));
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    ph += hz / kSr;
    if (ph >= 1) ph -= 1;
    decay *= fall;
    // A plain sine plus grit times a filtered sawtooth; a grit of 0 leaves the sine alone. The
    // filter cutoff follows the note at four times its pitch.
    const float v = FastSin(kTau * ph) + grit * lp(2 * ph - 1);
    AddAt(out, s0 + i, vel * Gate(t, 0.005f, dur, 0.05f) * decay * v);
  }
}

void Marimba(Samples& out, float start, float hz, float dur, float vel) {
  const size_t s0 = At(start), len = At(std::min(dur, 0.6f) + 0.05f);
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    // Uses the real length in len, not dur, because a long note is cut to 0.65 seconds and must
    // still end at zero.
    const float e = Env(t, 0.002f, 0.18f) * std::min(1.0f, (len / kSr - t) * 40);
    AddAt(out, s0 + i, vel * e * (FastSin(kTau * hz * t) + 0.3f * FastSin(kTau * hz * 4 * t) * std::exp(-t * 30)));
  }
}

void Kick(Samples& out, float start, float vel) {
  const size_t s0 = At(start), len = At(0.3f);
  float ph = 0;
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    // The pitch drops from 155 Hz to near 45 Hz; after 0.1 s it is already about 50 Hz.
    ph += kTau * (45 + 110 * std::exp(-t * 30)) / kSr;
    AddAt(out, s0 + i, vel * Env(t, 0.001f, 0.09f) * FastSin(ph) * std::min(1.0f, (0.3f - t) * 50));
  }
}

void Snare(Samples& out, float start, float vel) {
  const size_t s0 = At(start), len = At(0.22f);
  // Snare, hi-hat and shaker add 3, 7 and 11 to the seed, so hits at the same moment get different
  // seeds.
  Noise n(static_cast<uint32_t>(start * 1000) + 3);
  Biquad hp = Biquad::HighPass(1200);
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    const float v = 0.7f * hp(n()) * Env(t, 0.001f, 0.06f) + 0.5f * FastSin(kTau * 190 * t) * Env(t, 0.001f, 0.04f);
    AddAt(out, s0 + i, vel * v * std::min(1.0f, (0.22f - t) * 60));
  }
}

void HiHat(Samples& out, float start, float vel, float length) {
  // length is the decay time handed to Env, and the sound lasts four times as long: 0.03 gives
  // 0.12 seconds.
  const size_t s0 = At(start), len = At(length * 4);
  Noise n(static_cast<uint32_t>(start * 1000) + 7);
  Biquad hp = Biquad::HighPass(7000);
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    AddAt(out, s0 + i, vel * hp(n()) * Env(t, 0.001f, length) * std::min(1.0f, (length * 4 - t) * 100));
  }
}

void Tom(Samples& out, float start, float hz, float vel) {
  const size_t s0 = At(start), len = At(0.6f);
  float ph = 0;
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    // Begins half as high again as hz and slides down to it.
    ph += kTau * hz * (1 + 0.5f * std::exp(-t * 25)) / kSr;
    AddAt(out, s0 + i, vel * Env(t, 0.002f, 0.18f) * FastSin(ph) * std::min(1.0f, (0.6f - t) * 30));
  }
}

void Shaker(Samples& out, float start, float vel) {
  const size_t s0 = At(start), len = At(0.08f);
  Noise n(static_cast<uint32_t>(start * 1000) + 11);
  Biquad bp = Biquad::BandPass(6000, 1.5f);
  for (size_t i = 0; i < len; ++i) {
    const float t = i / kSr;
    // Half a sine over the 0.08 seconds, squared below, swells and dies smoothly with no hard
    // attack.
    const float e = FastSin(3.14159265f * t / 0.08f);
    AddAt(out, s0 + i, vel * bp(n()) * e * e);
  }
}

void Reverb(Samples& s, float mix, float size) {
  // Four combs into one all-pass, the classic small room.
  const int lens[4] = {1557, 1617, 1491, 1422};
  // The combs collect here while s stays unchanged, so all four hear the same dry sound.
  Samples wet(s.size(), 0.0f);
  for (int c = 0; c < 4; ++c) {
    const size_t d = static_cast<size_t>(lens[c] * size);
    std::vector<float> buf(d, 0.0f);
    float lp = 0;
    for (size_t i = 0, j = 0; i < s.size(); ++i, j = j + 1 == d ? 0 : j + 1) {
      const float y = buf[j];
      // Smooths the fed-back signal, so later echoes are duller; the 0.8 below makes them die out.
      lp = 0.7f * y + 0.3f * lp;
      buf[j] = s[i] + lp * 0.8f;
      wet[i] += y * 0.25f;
    }
  }
  const size_t ad = 556;
  std::vector<float> ab(ad, 0.0f);
  for (size_t i = 0, j = 0; i < s.size(); ++i, j = j + 1 == ad ? 0 : j + 1) {
    const float b = ab[j];
    // The all-pass stage spreads the combs' distinct echoes into a denser tail.
    const float y = -wet[i] + b;
    ab[j] = wet[i] + b * 0.5f;
    // The dry sound gives way by half of mix: with 0.5 it stays at 0.75 and the wet part comes in
    // at 0.5.
    s[i] = s[i] * (1 - mix * 0.5f) + y * mix;
  }
}

void Echo(Samples& s, float delaySeconds, float feedback, float mix) {
  const size_t d = At(delaySeconds);
  std::vector<float> buf(d, 0.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    // Slot i % d still holds what was stored d samples ago, so it is read before it is
    // overwritten. The delay must be at least one sample, as d is the divisor, and feedback below
    // 1 lets the echoes fade.
    const float y = buf[i % d];
    buf[i % d] = s[i] + y * feedback;
    s[i] += y * mix;
  }
}

void FadeOut(Samples& s, float seconds) {
  // A sound shorter than the fade is faded over its whole length. Counting back from the end makes
  // the last sample exactly zero.
  const size_t n = std::min(s.size(), At(seconds));
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / n;
}

void FadeIn(Samples& s, float seconds) {
  const size_t n = std::min(s.size(), At(seconds));
  for (size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(i) / n;
}

void Normalise(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  // Silence has no peak to scale by, so it is left unchanged.
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

}  // namespace kl::art
