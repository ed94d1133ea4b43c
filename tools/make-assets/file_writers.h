// Encoders for the generated files: BMP, JPEG, PNG and MP3, and writing a file only when it changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace kl::art {

using Bytes = std::vector<uint8_t>;

struct Rgb8 {
  uint8_t r, g, b;
};

inline constexpr Rgb8 kKey = {255, 0, 255};

// Flattens a canvas: opaque pixels over black, or for a keyed picture every pixel under half
// covered becomes the key and no drawn pixel keeps the key's exact colour.
std::vector<Rgb8> Flatten(const Canvas& c, bool keyed);

Bytes EncodeBmp(int w, int h, const std::vector<Rgb8>& rgb);
Bytes EncodeJpeg(int w, int h, const std::vector<Rgb8>& rgb, int quality = 90);
Bytes EncodePng(int w, int h, const std::vector<Rgb8>& rgb);
// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top first, to a PNG with alpha.
Bytes EncodePngRgba(int w, int h, const std::vector<uint8_t>& rgba);
// Mono float samples in -1..1 at 44100 Hz to an MP3 with an exact-length tag: of constant bit rate
// from 56 kbit/s up, of that average below.
Bytes EncodeMp3(const std::vector<float>& samples, int kbps);

// Writes bytes to path (creating folders) unless the file already holds exactly these bytes.
// Returns true when it wrote.
bool WriteIfChanged(const std::string& path, const Bytes& bytes);

}  // namespace kl::art
