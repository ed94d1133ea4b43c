// Decoding Windows bitmaps: uncompressed 1, 4, 8, 24 and 32 bits per pixel, and RLE8.
#include <cstring>

#include "toolkit/error.h"
#include "toolkit/picture.h"

namespace kl {

namespace {

[[noreturn]] void Invalid() { throw GameError("Bitmap image is not valid"); }

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) Invalid();
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) Invalid();
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

constexpr int kMaxSide = 16384;

}  // namespace

PicturePtr DecodeBitmap(const std::vector<uint8_t>& b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') Invalid();
  const uint32_t dataOffset = U32(b, 10);
  const uint32_t headerSize = U32(b, 14);
  int32_t width, height;
  uint16_t bpp;
  uint32_t compression = 0, coloursUsed = 0;
  if (headerSize == 12) {  // OS/2 core header
    width = U16(b, 18);
    height = static_cast<int16_t>(U16(b, 20));
    bpp = U16(b, 24);
  } else if (headerSize >= 40) {
    width = static_cast<int32_t>(U32(b, 18));
    height = static_cast<int32_t>(U32(b, 22));
    bpp = U16(b, 28);
    compression = U32(b, 30);
    coloursUsed = U32(b, 46);
  } else {
    Invalid();
  }
  const bool bottomUp = height > 0;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) Invalid();
  if (!(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32)) Invalid();
  const bool rle8 = compression == 1;
  if (!(compression == 0 || (rle8 && bpp == 8) || (compression == 3 && bpp == 32))) Invalid();

  // Palette for indexed pictures.
  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    const size_t entry = headerSize == 12 ? 3 : 4;
    size_t count = coloursUsed ? coloursUsed : (1u << bpp);
    if (count > 256) Invalid();
    const size_t at = 14 + headerSize;
    if (at + count * entry > b.size()) Invalid();
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = &b[at + i * entry];
      palette.push_back(0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0]);
    }
  }
  auto colour = [&](uint32_t index) -> uint32_t {
    if (index >= palette.size()) Invalid();
    return palette[index];
  };

  auto pic = std::make_shared<Picture>();
  pic->width = width;
  pic->height = height;
  pic->isBitmap = true;
  pic->argb.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  auto put = [&](int x, int fileRow, uint32_t c) {
    int y = bottomUp ? height - 1 - fileRow : fileRow;
    pic->argb[static_cast<size_t>(y) * width + x] = c;
  };

  if (dataOffset >= b.size()) Invalid();
  if (rle8) {
    size_t at = dataOffset;
    int x = 0, row = 0;
    while (true) {
      if (at + 2 > b.size()) Invalid();
      uint8_t count = b[at], value = b[at + 1];
      at += 2;
      if (count > 0) {
        for (int i = 0; i < count; ++i) {
          if (x >= width || row >= height) Invalid();
          put(x++, row, colour(value));
        }
      } else if (value == 0) {
        x = 0;
        ++row;
      } else if (value == 1) {
        break;
      } else if (value == 2) {
        if (at + 2 > b.size()) Invalid();
        x += b[at];
        row += b[at + 1];
        at += 2;
      } else {
        if (at + value > b.size()) Invalid();
        for (int i = 0; i < value; ++i) {
          if (x >= width || row >= height) Invalid();
          put(x++, row, colour(b[at + i]));
        }
        at += value + (value & 1);
      }
    }
    return pic;
  }

  const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  if (dataOffset + stride * height > b.size()) Invalid();
  for (int row = 0; row < height; ++row) {
    const uint8_t* p = &b[dataOffset + stride * row];
    for (int x = 0; x < width; ++x) {
      uint32_t c;
      switch (bpp) {
        case 32: c = 0xFF000000u | (p[x * 4 + 2] << 16) | (p[x * 4 + 1] << 8) | p[x * 4]; break;
        case 24: c = 0xFF000000u | (p[x * 3 + 2] << 16) | (p[x * 3 + 1] << 8) | p[x * 3]; break;
        case 8: c = colour(p[x]); break;
        case 4: c = colour((p[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
        default: c = colour((p[x / 8] >> (7 - x % 8)) & 1); break;
      }
      put(x, row, c);
    }
  }
  return pic;
}

}  // namespace kl
