// The five level tunes: one small composer, five moods (cave, space, beach, forest, dungeon).
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "canvas.h"
#include "synth.h"

namespace kl::art {

namespace {

// A level takes one to five minutes, and its tune plays once: it lasts the longest of them.
constexpr float kTuneSeconds = 300.0f;

using Voice = std::function<void(Samples&, float start, float hz, float dur, float vel)>;
using Beat = std::function<void(Samples&, float start, int sixteenth, int bar, float intensity)>;

struct Style {
  float bpm;
  int root;                               // MIDI note of the key's tonic
  std::vector<int> scale;                 // semitones above the tonic
  std::vector<int> progression;           // one chord (scale degree) per bar, repeating
  std::vector<int> bridge;                // the same for the contrasting sections
  std::vector<std::vector<int>> rhythms;  // melody note lengths in sixteenths, each summing to 16
  int leadOctave;
  float restChance;
  Voice lead, bass, chords;
  Beat drums;
  uint64_t seed;
  float reverb;
};

// Degrees run on past the scale in both directions and carry into the neighbouring octave. With
// seven notes, degree 9 becomes octave +1, note 2, and degree -1 becomes octave -1, note 6.
float DegreeHz(const Style& s, int degree, int octave) {
  const int n = static_cast<int>(s.scale.size());
  // Rounds down for negative degrees. Plain division would turn -1 / 7 into 0 and leave d at -1,
  // outside the scale.
  const int o = (degree >= 0 ? degree / n : (degree - n + 1) / n);
  const int d = degree - o * n;
  return MidiHz(static_cast<float>(s.root + 12 * (octave + o) + s.scale[d]));
}

struct Note {
  int degree;  // or -100 for a rest
  int start;   // sixteenths from phrase start
  int length;
};

// A two-bar phrase: a random walk over the scale that lands on chord tones on strong beats.
std::vector<Note> MakePhrase(const Style& s, Rng& rng, int firstBar) {
  std::vector<Note> notes;
  // Starts on the root of the chord or two scale steps above it, its third.
  int degree = s.progression[firstBar % s.progression.size()] + 2 * rng.Below(2);
  for (int bar = 0; bar < 2; ++bar) {
    const std::vector<int>& rhythm = s.rhythms[rng.Below(static_cast<int>(s.rhythms.size()))];
    const int chord = s.progression[(firstBar + bar) % s.progression.size()];
    int pos = 0;
    for (int len : rhythm) {
      // Positions 0 and 8 are strong, the first and third beats. The rhythm {6, 2, 8} puts notes
      // at 0, 6 and 8, so its middle note is weak.
      const bool strong = pos % 8 == 0;
      if (strong) {
        // Nearest chord tone.
        int best = degree, bestDist = 99;
        for (int c = chord - 7; c <= chord + 14; c += 2) {
          // Adding 7 before the second remainder keeps rel in 0..6 for c below the chord: -5 gives
          // 2, the third. The values 0, 2 and 4 are root, third and fifth.
          const int rel = ((c - chord) % 7 + 7) % 7;
          if (rel != 0 && rel != 2 && rel != 4) continue;
          if (std::abs(c - degree) < bestDist) bestDist = std::abs(c - degree), best = c;
        }
        degree = best;
      } else {
        degree += rng.Below(5) - 2;
      }
      // Stops the walk from drifting out of the lead's range: from the sixth below the tonic (-2)
      // to the third an octave up (9).
      degree = std::clamp(degree, -2, 9);
      // Strong beats are never rests. The test also skips the random draw on them, so reordering
      // it would shift every later choice made from the same seed.
      const bool rest = !strong && rng.Uniform() < s.restChance;
      // Starts count through the whole phrase, so the second bar begins at 16. The walk goes on
      // from degree even when this note is a rest.
      notes.push_back({rest ? -100 : degree, bar * 16 + pos, len});
      pos += len;
    }
  }
  return notes;
}

// The parts of a tune, bar by bar. A tune is an intro, then rounds of: the theme, a contrasting
// section on the bridge's chords, a break of bass and drums with a quiet arpeggio, the theme in
// another key, new material, the theme again an octave up; each round with phrases of its own but
// the theme's; then a closing bar. So a long tune keeps changing and still sounds like one piece.
enum class Part { Intro, Theme, Contrast, Break, Outro };

struct Section {
  Part part;
  int bars;
  int phrases;    // which set of three phrases the melody takes (0 is the theme's)
  int transpose;  // semitones above the key
  bool lift;      // the melody an octave up on the first bar of each phrase
};

std::vector<Section> Arrange(int bars) {
  std::vector<Section> plan{{Part::Intro, 2, 0, 0, false}};
  const std::vector<Section> round = {
      {Part::Theme, 16, 0, 0, false}, {Part::Contrast, 8, 1, 0, false}, {Part::Break, 8, 0, 0, false},
      {Part::Theme, 8, 0, 2, false},  {Part::Contrast, 8, 2, 2, true},  {Part::Theme, 8, 3, 0, false},
      {Part::Break, 4, 0, 5, false},  {Part::Theme, 8, 0, 0, true},
  };
  int used = 2;
  for (int r = 0; used < bars - 1; ++r)
    for (Section sec : round) {
      if (used >= bars - 1) break;
      if (sec.phrases > 0) sec.phrases += 3 * r;  // every round its own new material
      sec.bars = std::min(sec.bars, bars - 1 - used);
      used += sec.bars;
      plan.push_back(sec);
    }
  plan.push_back({Part::Outro, 1, 0, 0, false});
  return plan;
}

// Every tune as loud as the others (by RMS over the whole tune), so that one volume of the music
// channel suits all five levels; none peaks over what Normalise leaves the effects.
void MatchLoudness(Samples& out) {
  constexpr double kRms = 0.106;  // -19.5 dBFS, about the quietest tune's at full peak
  double energy = 0;
  float peak = 0;
  for (float v : out) energy += double(v) * v, peak = std::max(peak, std::abs(v));
  if (energy <= 0) return;
  const double rms = std::sqrt(energy / double(out.size()));
  const float gain = static_cast<float>(std::min(kRms / rms, double(kSoundPeak) / peak));
  for (float& v : out) v *= gain;
}

Samples Compose(const Style& s) {
  Samples out = Silence(kTuneSeconds + 3.0f);
  Rng rng(s.seed);
  const float sixteenth = 60.0f / s.bpm / 4;
  const float barLen = sixteenth * 16;
  const int bars = static_cast<int>(std::ceil(kTuneSeconds / barLen));
  const std::vector<Section> plan = Arrange(bars);
  // Phrase sets as the plan asks for them, three phrases a set, arranged A A B A C C B A.
  std::vector<std::vector<std::vector<Note>>> sets;
  const auto setOf = [&](int index, const Style& key) -> const std::vector<std::vector<Note>>& {
    while (static_cast<int>(sets.size()) <= index) {
      sets.emplace_back();
      for (int i = 0; i < 3; ++i) sets.back().push_back(MakePhrase(key, rng, 0));
    }
    return sets[static_cast<size_t>(index)];
  };
  const int form[8] = {0, 0, 1, 0, 2, 2, 1, 0};
  Style bridgeKey = s;
  bridgeKey.progression = s.bridge;
  int bar = 0;
  for (const Section& sec : plan) {
    const bool contrast = sec.part == Part::Contrast;
    const std::vector<int>& chords = contrast ? s.bridge : s.progression;
    Style key = contrast ? bridgeKey : s;
    key.root += sec.transpose;
    const std::vector<std::vector<Note>>& phrases = setOf(sec.phrases, contrast ? bridgeKey : s);
    for (int b = 0; b < sec.bars; ++b, ++bar) {
      const float t0 = bar * barLen;
      const int chord = chords[static_cast<size_t>(b) % chords.size()];
      const bool intro = sec.part == Part::Intro, last = sec.part == Part::Outro;
      const float intensity = intro ? 0.4f : sec.part == Part::Break ? 0.7f : contrast || sec.lift ? 1.0f : 0.8f;
      if (s.chords && sec.part != Part::Break)
        for (int k = 0; k < 3; ++k)
          s.chords(out, t0, DegreeHz(key, chord + 2 * k, s.leadOctave - 1), last ? barLen * 1.5f : barLen * 0.98f,
                   0.12f);
      // Bass: root on the downbeat, fifth half way.
      if (s.bass && !intro) {
        s.bass(out, t0, DegreeHz(key, chord, -2), barLen * 0.45f, 0.35f);
        s.bass(out, t0 + barLen / 2, DegreeHz(key, chord + (b % 2 ? 4 : 0), -2), barLen * 0.45f, 0.3f);
      }
      if (s.drums && !last && !(sec.part == Part::Theme && sec.lift && b == sec.bars - 1))
        for (int q = 0; q < 16; ++q) s.drums(out, t0 + q * sixteenth, q, bar, intensity);
      if (sec.part == Part::Break) {
        // A quiet arpeggio over the chord, up and down.
        const int steps[8] = {0, 2, 4, 7, 4, 2, 4, 2};
        for (int i = 0; i < 8; ++i)
          s.lead(out, t0 + i * 2 * sixteenth, DegreeHz(key, chord + steps[(i + b) % 8], s.leadOctave), sixteenth * 1.8f,
                 0.14f);
      }
      // Melody, in two-bar phrases.
      if ((sec.part == Part::Theme || contrast) && b % 2 == 0 && b + 1 < sec.bars) {
        const std::vector<Note>& p = phrases[static_cast<size_t>(form[(b / 2) % 8])];
        for (const Note& n : p) {
          if (n.degree == -100) continue;
          const int up = sec.lift && n.start < 16 ? 7 : 0;
          s.lead(out, t0 + n.start * sixteenth, DegreeHz(key, n.degree + up, s.leadOctave),
                 n.length * sixteenth * 0.92f, 0.28f);
        }
      }
      if (last) s.lead(out, t0, DegreeHz(key, chord, s.leadOctave), barLen, 0.25f);
    }
  }
  if (s.reverb > 0) Reverb(out, s.reverb);
  out.resize(std::min(out.size(), At(bar * barLen + 2.5f)));
  FadeIn(out, 0.05f);
  FadeOut(out, 2.5f);
  MatchLoudness(out);
  return out;
}

// Each scale needs seven notes, since MakePhrase finds chord tones modulo 7 and the octave lift
// adds 7.
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};

// Slow and glassy: bells over a cold pad, water dripping.
Style Cave() {
  Style s{72,  50,    kMinor,  {0, 5, 3, 4}, {5, 3, 0, 4}, {{8, 8}, {4, 4, 8}, {12, 4}, {6, 2, 8}},
          1,   0.25f, nullptr, nullptr,      nullptr,      nullptr,
          101, 0.45f};
  s.lead = [](Samples& o, float t, float hz, float d, float v) { Bell(o, t, hz, d + 1.2f, v, 3.5f); };
  s.chords = [](Samples& o, float t, float hz, float d, float v) { Pad(o, t, hz, d, v * 0.9f, 700); };
  s.bass = [](Samples& o, float t, float hz, float d, float v) { Bass(o, t, hz, d * 1.8f, v * 0.8f, 0.0f); };
  s.drums = [](Samples& o, float t, int q, int bar, float in) {
    Rng r(static_cast<uint64_t>(bar * 16 + q) + 7);
    if (r.Uniform() < 0.12f * in) Bell(o, t, MidiHz(86 + r.Below(8)), 0.5f, 0.05f, 1.0f);  // drips
    if (q == 0 && bar % 2 == 0 && in > 0.5f) Tom(o, t, 60, 0.25f);
  };
  return s;
}

// Driving synth arpeggios and a soft four-on-the-floor.
Style Space() {
  Style s{112, 57,   kMinor,  {0, 5, 2, 6}, {3, 0, 4, 4}, {{4, 4, 4, 4}, {2, 2, 4, 8}, {6, 6, 4}, {8, 4, 4}},
          1,   0.2f, nullptr, nullptr,      nullptr,      nullptr,
          202, 0.3f};
  s.lead = [](Samples& o, float t, float hz, float d, float v) { SquareLead(o, t, hz, d, v * 0.9f, 1800); };
  s.chords = [](Samples& o, float t, float hz, float d, float v) {
    Pad(o, t, hz, d, v * 0.7f, 1400);
    for (int i = 0; i < 8; ++i) SquareLead(o, t + i * d / 8, hz * 2 * (i % 2 ? 1.5f : 1.0f), d / 16, v * 0.18f, 3000);
  };
  s.bass = [](Samples& o, float t, float hz, float d, float v) { Bass(o, t, hz, d, v, 0.6f); };
  s.drums = [](Samples& o, float t, int q, int, float in) {
    if (q % 4 == 0) Kick(o, t, 0.5f * in);
    if (q % 8 == 4 && in > 0.5f) Snare(o, t, 0.2f);
    if (q % 2 == 1) HiHat(o, t, 0.08f * in, 0.03f);
  };
  return s;
}

// Sunny calypso: steel drums, marimba off-beats, shakers.
Style Beach() {
  Style s{124,
          60,
          kMajor,
          {0, 3, 4, 0, 5, 3, 4, 4},
          {5, 1, 4, 0, 3, 4, 5, 4},
          {{3, 3, 2, 4, 4}, {4, 2, 2, 4, 4}, {3, 3, 4, 6}, {2, 2, 2, 2, 8}},
          1,
          0.15f,
          nullptr,
          nullptr,
          nullptr,
          nullptr,
          303,
          0.2f};
  s.lead = [](Samples& o, float t, float hz, float d, float v) { SteelDrum(o, t, hz, d, v); };
  s.chords = [](Samples& o, float t, float hz, float d, float v) {
    for (int i = 0; i < 4; ++i) Marimba(o, t + d * (i + 0.5f) / 4, hz, d / 8, v * 1.3f);
  };
  s.bass = [](Samples& o, float t, float hz, float d, float v) {
    Bass(o, t, hz, d * 0.4f, v, 0.2f);
    Bass(o, t + d * 0.75f, hz, d * 0.2f, v * 0.7f, 0.2f);
  };
  s.drums = [](Samples& o, float t, int q, int, float in) {
    Shaker(o, t, (q % 2 ? 0.12f : 0.2f) * in);
    if (q == 0 || q == 6 || q == 8) Kick(o, t, 0.35f * in);
    if (q == 4 || q == 12) Tom(o, t, 220, 0.18f * in);
  };
  return s;
}

// A gentle folk tune: flute over plucked strings, birds in the trees.
Style Forest() {
  Style s{92,  55,    kMajor,  {0, 4, 5, 3}, {3, 0, 1, 4}, {{4, 4, 8}, {6, 2, 4, 4}, {4, 2, 2, 8}, {8, 8}},
          1,   0.15f, nullptr, nullptr,      nullptr,      nullptr,
          404, 0.35f};
  s.lead = [](Samples& o, float t, float hz, float d, float v) { Flute(o, t, hz, d, v * 0.8f); };
  s.chords = [](Samples& o, float t, float hz, float d, float v) {
    for (int i = 0; i < 4; ++i) Pluck(o, t + i * d / 4 + (hz > 200 ? 0.02f : 0.0f), hz, d / 4, v * 1.6f, 0.5f);
  };
  s.bass = [](Samples& o, float t, float hz, float d, float v) { Pluck(o, t, hz, d, v * 1.4f, 0.3f); };
  s.drums = [](Samples& o, float t, int q, int bar, float in) {
    if (q % 4 == 2) HiHat(o, t, 0.05f * in, 0.08f);
    Rng r(static_cast<uint64_t>(bar * 16 + q) + 99);
    if (q % 4 == 0 && r.Uniform() < 0.08f) {  // a bird's chirp
      const float base = 2600 + r.Range(0, 1200);
      for (int c = 0; c < 3; ++c) Bell(o, t + c * 0.07f, base + c * 300, 0.06f, 0.05f, 0.5f);
    }
  };
  return s;
}

// Slow and ominous: organ, deep toms and a tolling bell in harmonic minor.
Style Dungeon() {
  Style s{66,  40,   kHarmonicMinor, {0, 5, 3, 4}, {3, 0, 5, 4}, {{8, 8}, {12, 4}, {4, 4, 8}, {16}},
          1,   0.2f, nullptr,        nullptr,      nullptr,      nullptr,
          505, 0.5f};
  s.lead = [](Samples& o, float t, float hz, float d, float v) { Organ(o, t, hz, d, v * 0.8f); };
  s.chords = [](Samples& o, float t, float hz, float d, float v) { Organ(o, t, hz / 2, d, v * 0.7f); };
  s.bass = [](Samples& o, float t, float hz, float d, float v) { Bass(o, t, hz, d, v, 0.5f); };
  s.drums = [](Samples& o, float t, int q, int bar, float in) {
    if (q == 0) Tom(o, t, 55, 0.45f * in);
    if (q == 10 && in > 0.5f) Tom(o, t, 70, 0.3f);
    if (q == 0 && bar % 4 == 0) Bell(o, t, MidiHz(52), 3.0f, 0.12f, 2.76f);
  };
  return s;
}

}  // namespace

// Level 5 and any number outside 1..4 get the dungeon tune, so no level fails here.
Samples ComposeMusic(int level) {
  switch (level) {
    case 1:
      return Compose(Cave());
    case 2:
      return Compose(Space());
    case 3:
      return Compose(Beach());
    case 4:
      return Compose(Forest());
    default:
      return Compose(Dungeon());
  }
}

}  // namespace kl::art
