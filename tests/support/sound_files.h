// Sound files made in the tests: a tag in front of a sound, another layer than the generator's,
// bytes joined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kl::test {

// An ID3v2 tag of `size` bytes after its header, then `rest`.
inline std::vector<uint8_t> Tagged(size_t size, const std::vector<uint8_t>& rest) {
  std::vector<uint8_t> b = {'I',
                            'D',
                            '3',
                            4,
                            0,
                            0,
                            uint8_t(size >> 21 & 0x7F),
                            uint8_t(size >> 14 & 0x7F),
                            uint8_t(size >> 7 & 0x7F),
                            uint8_t(size & 0x7F)};
  b.resize(10 + size, 0);
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

// MPEG-1 Layer II frames of silence, made by hand (no bit allocated to any subband): a sound the
// mixer plays, of another layer than the generator makes.
inline std::vector<uint8_t> LayerTwoBytes(int frames = 20) {
  // 128 kbit/s at 44.1 kHz, mono, no CRC: 144 * 128000 / 44100 = 417 bytes a frame.
  std::vector<uint8_t> b;
  for (int i = 0; i < frames; ++i) {
    const std::vector<uint8_t> header = {0xFF, 0xFD, 0x80, 0xC0};
    b.insert(b.end(), header.begin(), header.end());
    b.resize(b.size() + 417 - header.size(), 0);
  }
  return b;
}

inline std::vector<uint8_t> After(std::vector<uint8_t> before, const std::vector<uint8_t>& rest) {
  before.insert(before.end(), rest.begin(), rest.end());
  return before;
}

}  // namespace kl::test
