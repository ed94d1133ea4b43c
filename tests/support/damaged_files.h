// Damaged copies of the game's files, the same for the replay's tests and the real sound code's:
// missing, empty, cut short, garbage, and a file of the other kind under the name.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kl::test {

enum class Damage { Missing, Empty, FirstTenBytes, CutInHalf, Garbage, OtherKind };

struct DamageKind {
  Damage damage;
  const char* name;
};

inline constexpr DamageKind kDamages[] = {
    {Damage::Missing, "missing"},       {Damage::Empty, "empty"},     {Damage::FirstTenBytes, "first ten bytes"},
    {Damage::CutInHalf, "cut in half"}, {Damage::Garbage, "garbage"}, {Damage::OtherKind, "other kind renamed"},
};

// Bytes that no decoder takes for its own: seeded, so every run sees the same ones.
inline std::vector<uint8_t> Garbage(size_t n, unsigned seed = 14) {
  std::mt19937 random(seed);
  std::vector<uint8_t> b(n);
  for (uint8_t& x : b) x = static_cast<uint8_t>(random());
  return b;
}

// Half a second of a quiet 16-bit mono tone as a WAV file: a sound, but not MP3 data.
inline std::vector<uint8_t> WavBytes() {
  const uint32_t rate = 22050, samples = rate / 2, data = samples * 2;
  std::vector<uint8_t> b;
  b.reserve(44 + data);
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + data);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(data);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 25) % 2 ? 2000 : -2000));
  return b;
}

// The damaged bytes of a file whose good bytes are `good`; `otherKind` is a file of another kind.
// Empty for Missing (the file is taken away instead).
inline std::vector<uint8_t> Damaged(Damage d, const std::vector<uint8_t>& good, const std::vector<uint8_t>& otherKind) {
  switch (d) {
    case Damage::Missing:
    case Damage::Empty:
      return {};
    case Damage::FirstTenBytes:
      return {good.begin(), good.begin() + 10};
    case Damage::CutInHalf:
      return {good.begin(), good.begin() + good.size() / 2};
    case Damage::Garbage:
      return Garbage(good.size());
    case Damage::OtherKind:
      return otherKind;
  }
  return {};
}

// What the player is shown for a damaged sound, the same in the game, with no sound device and in
// the replay; empty where the sound still plays (the half that is left).
inline std::string SoundErrorFor(Damage d, const std::string& path, const std::string& fullPath) {
  switch (d) {
    case Damage::Missing:
      return "Cannot open file \"" + fullPath + "\". No such file or directory.";
    case Damage::Empty:
      return "The sound file \"" + path + "\" is empty.";
    case Damage::FirstTenBytes:
      return "The sound file \"" + path + "\" is damaged.";
    case Damage::CutInHalf:
      return "";
    case Damage::Garbage:
    case Damage::OtherKind:
      return "The sound file \"" + path + "\" is not MP3 data.";
  }
  return "?";
}

}  // namespace kl::test
