// Every kind of BMP and JPEG a player's editor may save, decoded pixel for pixel as ImageMagick
// reads the same file (tests/toolkit/pictures, remade by its make.sh), and the damaged or
// oversized ones refused before anything large is allocated.
#include <gtest/gtest.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "support/jpeg_files.h"
#include "support/picture_files.h"
#include "toolkit/error.h"
#include "toolkit/picture.h"
#include "toolkit/picture_limit.h"

namespace kl::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(KL_TEST_PICTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// ImageMagick's own reading of a fixture: 8-bit R, G, B, top row first.
std::vector<uint32_t> Reference(const std::string& name) {
  const std::string stem = name.substr(0, name.rfind('.'));
  Bytes rgb = ReadFixture(stem + ".rgb");
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    out.push_back(0xFF000000u | (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]);
  return out;
}

std::string Hex(uint32_t c) {
  char s[16];
  std::snprintf(s, sizeof s, "%08X", c);
  return s;
}

// The first pixel where a decoded picture and the expected colours differ, or "" when none does.
std::string FirstDifference(const Picture& p, int w, int h, const std::vector<uint32_t>& expected) {
  if (p.width != w || p.height != h) return "size " + std::to_string(p.width) + "x" + std::to_string(p.height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (p.At(x, y) != expected[static_cast<size_t>(y) * w + x])
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + Hex(p.At(x, y)) + " instead of " +
               Hex(expected[static_cast<size_t>(y) * w + x]);
  return "";
}

std::string BitmapError(const Bytes& b) {
  try {
    DecodeBitmap(b);
  } catch (const GameError& e) {
    return e.what();
  }
  return "(decoded)";
}

std::string JpegError(const Bytes& b) {
  try {
    DecodeJpeg(b);
  } catch (const GameError& e) {
    return e.what();
  }
  return "(decoded)";
}

constexpr int kW = 13, kH = 9;  // every fixture's size

TEST(PictureKinds, EveryKindImageMagickWritesDecodesAsItReadsIt) {
  const char* bitmaps[] = {
      "os2-1.bmp",      "os2-4.bmp",      "os2-24.bmp", "v3-8-rle.bmp", "v3-24.bmp",     "v3-32.bmp",
      "v4-1.bmp",       "v5-4.bmp",       "v5-8.bmp",   "v5-8-rle.bmp", "v5-16-555.bmp", "v5-16-565.bmp",
      "v5-16-1555.bmp", "v5-16-4444.bmp", "v5-24.bmp",  "v5-32.bmp",
  };
  for (const char* name : bitmaps) {
    auto p = DecodeBitmap(ReadFixture(name));
    std::vector<uint32_t> expected = Reference(name);
    // ImageMagick 6 widens a 4-bit channel by shifting it (15 gives 240); the game repeats its
    // bits, as for every other width (15 gives 255, so white stays white). The 4 bits read are
    // the same.
    if (std::string(name) == "v5-16-4444.bmp")
      for (uint32_t& c : expected) c = (c & 0xFFF0F0F0u) | ((c >> 4) & 0x000F0F0Fu);
    EXPECT_EQ(FirstDifference(*p, kW, kH, expected), "") << name;
  }
  for (const char* name : {"ycck.jpg", "ycck-progressive.jpg"}) {
    auto p = DecodeJpeg(ReadFixture(name));
    EXPECT_EQ(FirstDifference(*p, kW, kH, Reference(name)), "") << name;
  }
}

// ---- Kinds ImageMagick does not write, rebuilt by hand from its files (same pixels expected) ----

uint32_t Get32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Add32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Add16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// The parts of a Windows bitmap with a v3 or larger header.
struct Parts {
  int32_t width = 0, height = 0;
  uint16_t bpp = 0;
  uint32_t compression = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  Bytes palette;  // 4 bytes an entry
  Bytes pixels;

  static Parts Of(const Bytes& b) {
    Parts p;
    const uint32_t offset = Get32(b, 10), header = Get32(b, 14);
    p.width = static_cast<int32_t>(Get32(b, 18));
    p.height = static_cast<int32_t>(Get32(b, 22));
    p.bpp = static_cast<uint16_t>(b[28] | (b[29] << 8));
    p.compression = Get32(b, 30);
    if (header >= 56)
      for (int i = 0; i < 4; ++i) p.masks[i] = Get32(b, 54 + 4 * i);
    p.palette.assign(b.begin() + 14 + header, b.begin() + offset);
    p.pixels.assign(b.begin() + offset, b.end());
    return p;
  }

  // headerSize: 40 (masks, if any, after it), 52, 56, 64 (OS/2 2.x), 108 or 124.
  Bytes Write(uint32_t headerSize, uint32_t usedColours = 0) const {
    const bool masked = compression == 3 || compression == 6;
    const uint32_t trailing = headerSize == 40 && masked ? (compression == 6 ? 16 : 12) : 0;
    const uint32_t offset = 14 + headerSize + trailing + static_cast<uint32_t>(palette.size());
    Bytes b = {'B', 'M'};
    Add32(b, offset + static_cast<uint32_t>(pixels.size()));
    Add32(b, 0);
    Add32(b, offset);
    Add32(b, headerSize);
    Add32(b, static_cast<uint32_t>(width));
    Add32(b, static_cast<uint32_t>(height));
    Add16(b, 1);
    Add16(b, bpp);
    Add32(b, compression);
    Add32(b, static_cast<uint32_t>(pixels.size()));
    Add32(b, 2835);
    Add32(b, 2835);
    Add32(b, usedColours);
    Add32(b, 0);
    if (headerSize > 40) {
      for (int i = 0; i < 4 && 40 + 4u * i < headerSize; ++i) Add32(b, headerSize == 64 ? 0 : masks[i]);
    }
    b.resize(14 + headerSize, 0);
    if (headerSize >= 108) b[14 + 56] = 'B', b[14 + 57] = 'G', b[14 + 58] = 'R', b[14 + 59] = 's';
    if (trailing)
      for (uint32_t i = 0; i < trailing / 4; ++i) Add32(b, masks[i]);
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
  }

  // The same picture with its rows stored top row first.
  Parts TopDown() const {
    Parts p = *this;
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    for (int r = 0; r < height; ++r)
      std::copy_n(pixels.begin() + stride * r, stride, p.pixels.begin() + stride * (height - 1 - r));
    p.height = -height;
    return p;
  }
};

TEST(PictureKinds, KindsBuiltFromImageMagicksFilesDecodeToItsPixels) {
  const Parts p565 = Parts::Of(ReadFixture("v5-16-565.bmp"));
  const Parts p555 = Parts::Of(ReadFixture("v5-16-555.bmp"));
  const Parts p32 = Parts::Of(ReadFixture("v5-32.bmp"));
  const Parts p8 = Parts::Of(ReadFixture("v5-8.bmp"));
  const Parts p4 = Parts::Of(ReadFixture("v5-4.bmp"));
  const Parts p24 = Parts::Of(ReadFixture("v5-24.bmp"));

  Parts plain555 = p555;  // 16 bits with no masks: 5-5-5
  plain555.compression = 0;
  Parts plain32 = p32;  // 32 bits with no masks: blue, green, red, unused
  plain32.compression = 0;
  Parts alpha32 = p32;  // ALPHABITFIELDS
  alpha32.compression = 6;
  // A palette cut to the colours the picture uses (ImageMagick always writes all 256 or 16).
  auto shortPalette = [](Parts p, uint32_t& used) {
    uint32_t top = 0;
    for (int r = 0; r < kH; ++r) {
      const size_t stride = ((static_cast<size_t>(kW) * p.bpp + 31) / 32) * 4;
      for (int x = 0; x < kW; ++x) {
        const uint8_t byte = p.pixels[stride * r + (p.bpp == 8 ? x : x / 2)];
        const uint32_t i = p.bpp == 8 ? byte : (x % 2 ? byte & 0xF : byte >> 4);
        top = std::max(top, i);
      }
    }
    used = top + 1;
    p.palette.resize(used * 4);
    return p;
  };
  uint32_t used8 = 0, used4 = 0;
  const Parts short8 = shortPalette(p8, used8), short4 = shortPalette(p4, used4);
  ASSERT_LT(used8, 256u);
  ASSERT_LT(used4, 16u);

  struct Case {
    std::string name;
    Bytes bytes;
    std::string reference;
  };
  const std::vector<Case> cases = {
      {"16-bit 5-5-5 without masks", plain555.Write(40), "v5-16-555.bmp"},
      {"16-bit 5-6-5, masks after a v3 header", p565.Write(40), "v5-16-565.bmp"},
      {"16-bit 5-6-5, v2 header with masks", p565.Write(52), "v5-16-565.bmp"},
      {"16-bit 5-6-5, v3 header with alpha mask", p565.Write(56), "v5-16-565.bmp"},
      {"16-bit 5-6-5, v4 header", p565.Write(108), "v5-16-565.bmp"},
      {"16-bit 5-6-5, top-down", p565.TopDown().Write(124), "v5-16-565.bmp"},
      {"32-bit without masks", plain32.Write(40), "v5-32.bmp"},
      {"32-bit ALPHABITFIELDS after a v3 header", alpha32.Write(40), "v5-32.bmp"},
      {"32-bit ALPHABITFIELDS, v5 header", alpha32.Write(124), "v5-32.bmp"},
      {"24-bit, OS/2 2.x header", p24.Write(64), "v5-24.bmp"},
      {"24-bit, top-down", p24.TopDown().Write(40), "v5-24.bmp"},
      {"8-bit, OS/2 2.x header", p8.Write(64), "v5-8.bmp"},
      {"8-bit, short palette", short8.Write(40, used8), "v5-8.bmp"},
      {"8-bit, short palette, top-down", short8.TopDown().Write(124, used8), "v5-8.bmp"},
      {"4-bit, short palette", short4.Write(40, used4), "v5-4.bmp"},
      {"4-bit, top-down", p4.TopDown().Write(108), "v5-4.bmp"},
  };
  for (const Case& k : cases) {
    auto p = DecodeBitmap(k.bytes);
    EXPECT_EQ(FirstDifference(*p, kW, kH, Reference(k.reference)), "") << k.name;
  }
}

// ---- Kinds no common tool writes on request: bytes laid out here by hand ----

// A Windows v3 bitmap of the given pixel data and palette (entries as 0xRRGGBB).
Bytes HandMade(int32_t width, int32_t height, uint16_t bpp, uint32_t compression, const std::vector<uint32_t>& palette,
               const Bytes& data) {
  Parts p;
  p.width = width;
  p.height = height;
  p.bpp = bpp;
  p.compression = compression;
  for (uint32_t c : palette) Add32(p.palette, c);
  p.pixels = data;
  return p.Write(40, static_cast<uint32_t>(palette.size()));
}

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, K = 0xFF000000, Wh = 0xFFFFFFFF;

TEST(PictureKinds, HandMadeRleAndTwoBitPicturesDecodeAsLaidOut) {
  const std::vector<uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  struct Case {
    std::string name;
    Bytes bytes;
    int w, h;
    std::vector<uint32_t> expected;  // top row first
  };
  const std::vector<Case> cases = {
      // 2 bits: indices 1 2 3 0 1 in the bottom row, 3 3 0 0 2 in the top row; rows padded to 4 bytes.
      {"2-bit",
       HandMade(5, 2, 2, 0, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {0x6C, 0x40, 0, 0, 0xF0, 0x80, 0, 0}),
       5,
       2,
       {B, B, K, K, G, R, G, B, K, R}},
      // RLE8: bottom row a run of 2 reds then literal green, blue, white (odd, so padded);
      // a delta 1 right, 1 up; a run of one blue; end of picture (the rest keeps colour 0).
      {"RLE8 with a delta and an early end",
       HandMade(5, 3, 8, 1, pal, {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1}),
       5,
       3,
       {K, B, K, K, K, K, K, K, K, K, R, R, G, B, Wh}},
      // RLE8: a row ended early by end-of-line, then a full row, then the file's own end.
      {"RLE8 with an early end of line",
       HandMade(3, 2, 8, 1, pal, {1, 4, 0, 0, 3, 2, 0, 1}),
       3,
       2,
       {G, G, G, Wh, K, K}},
      // RLE4: a run of 5 alternating red/green, end of line; a literal of 3 (blue, white, red: two
      // bytes, no padding), delta 1 right and 0 up, a run of one green; end of picture.
      {"RLE4 with runs, an odd literal and a delta",
       HandMade(5, 3, 4, 2, pal, {5, 0x12, 0, 0, 0, 3, 0x34, 0x10, 0, 2, 1, 0, 1, 0x22, 0, 1}),
       5,
       3,
       {K, K, K, K, K, B, Wh, R, K, G, R, G, R, G, R}},
  };
  for (const Case& k : cases) {
    auto p = DecodeBitmap(k.bytes);
    EXPECT_EQ(FirstDifference(*p, k.w, k.h, k.expected), "") << k.name;
  }
}

TEST(PictureKinds, TheKeyColourIsTheDecodedBottomLeftPixel) {
  // 5-6-5 pure magenta widens to FF00FF; the key is read from the decoded colours.
  Parts p;
  p.width = 2, p.height = 2, p.bpp = 16, p.compression = 3;
  p.masks[0] = 0xF800, p.masks[1] = 0x07E0, p.masks[2] = 0x001F;
  p.pixels = {0x1F, 0xF8, 0x00, 0x00, 0xE0, 0x07, 0xE0, 0x07};  // bottom row: magenta, black
  auto pic = DecodeBitmap(p.Write(124));
  EXPECT_EQ(pic->KeyColour(), 0xFFFF00FFu);
  EXPECT_EQ(pic->At(0, 0), 0xFF00FF00u);
}

// ---- What is refused ----

TEST(PictureKinds, UnreadableAndOversizedBitmapsAreNotValid) {
  const std::vector<uint32_t> pal = {0x000000, 0xFFFFFF};
  const Bytes jpeg = JpegBytes(8, 8, Solid(8, 8, 0xFF336699));
  Bytes embeddedJpeg = HandMade(8, 8, 0, 4, {}, jpeg);
  Bytes embeddedPng = HandMade(8, 8, 0, 5, {}, {0x89, 'P', 'N', 'G', 13, 10, 26, 10});
  Bytes huffman = Parts::Of(ReadFixture("v5-24.bmp")).Write(64);
  Put32(huffman, 30, 3);  // OS/2's Huffman kind shares BITFIELDS' number
  Bytes rle8Cut = HandMade(3, 2, 8, 1, pal, {3, 1, 0, 0, 3});
  struct Case {
    std::string name;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"height INT_MIN", HandMade(1, INT_MIN, 24, 0, {}, {0, 0, 0, 0})},
      {"width 0", HandMade(0, 1, 24, 0, {}, {0, 0, 0, 0})},
      {"negative width", HandMade(-4, 1, 24, 0, {}, {0, 0, 0, 0})},
      {"16384 x 16384, uncompressed", HandMade(16384, 16384, 24, 0, {}, {0, 0, 0, 0})},
      {"16384 x 16384, RLE8 in a few bytes", HandMade(16384, 16384, 8, 1, pal, {0, 1})},
      {"4097 x 4096, RLE8 in a few bytes", HandMade(4097, 4096, 8, 1, pal, {0, 1})},
      {"a side over the limit, RLE8", HandMade(kMaxPictureSide + 1, 1, 8, 1, pal, {0, 1})},
      {"embedded JPEG", embeddedJpeg},
      {"embedded PNG", embeddedPng},
      {"64 bits a pixel", HandMade(1, 1, 64, 0, {}, Bytes(8, 0))},
      {"RLE4 on an 8-bit picture", HandMade(1, 1, 8, 2, pal, {0, 1})},
      {"RLE8 on a 4-bit picture", HandMade(1, 1, 4, 1, pal, {0, 1})},
      {"BITFIELDS on a 24-bit picture", HandMade(1, 1, 24, 3, {}, Bytes(16, 0))},
      {"OS/2 Huffman", huffman},
      {"RLE8 data ending before the picture does", rle8Cut},
      {"RLE8 literal whose padding byte is past the file's end", HandMade(3, 2, 8, 1, pal, {0, 3, 1, 1, 1})},
      {"rows cut short", HandMade(4, 4, 24, 0, {}, Bytes(40, 0))},
      {"header size 8",
       [] {
         Bytes b = HandMade(1, 1, 24, 0, {}, {0, 0, 0, 0});
         Put32(b, 14, 8);
         return b;
       }()},
      {"data offset past the end",
       [&] {
         Bytes b = HandMade(1, 1, 24, 0, {}, {0, 0, 0, 0});
         Put32(b, 10, 5000);
         return b;
       }()},
      {"data offset inside the header",
       [&] {
         Bytes b = HandMade(1, 1, 24, 0, {}, {0, 0, 0, 0});
         Put32(b, 10, 20);
         return b;
       }()},
      {"file header only", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}},
  };
  for (const Case& k : cases) EXPECT_EQ(BitmapError(k.bytes), "Bitmap image is not valid") << k.name;
}

TEST(PictureKinds, TheLargestAllowedBitmapStillDecodes) {
  // A few bytes of RLE8 may stand for the largest picture the game takes; one pixel more is refused.
  const std::vector<uint32_t> pal = {0x112233, 0xFFFFFF};
  auto p = DecodeBitmap(HandMade(4096, 4096, 8, 1, pal, {2, 1, 0, 1}));
  ASSERT_EQ(p->width, 4096);
  EXPECT_EQ(p->At(0, 4095), 0xFFFFFFFFu);
  EXPECT_EQ(p->At(4095, 0), 0xFF112233u);
  auto wide = DecodeBitmap(HandMade(16384, 1, 8, 1, pal, {0, 1}));
  EXPECT_EQ(wide->width, 16384);
}

TEST(PictureKinds, IndicesPastAShortPaletteAreBlack) {
  // Two palette entries, indices 0..3 used.
  auto p = DecodeBitmap(HandMade(4, 1, 8, 0, {0xFF0000, 0x00FF00}, {0, 1, 2, 255}));
  EXPECT_EQ(FirstDifference(*p, 4, 1, {R, G, K, K}), "");
}

// ---- JPEG ----

TEST(PictureKinds, FourChannelJpegsGiveTheColoursTheirInksMake) {
  // Flat 16 x 16 ink amounts (0 = no ink): light = (255 - ink) * (255 - black) / 255.
  const uint8_t ink[4] = {40, 200, 90, 30};
  const uint32_t expected =
      0xFF000000u | ((255 - 40) * 225 / 255 << 16) | ((255 - 200) * 225 / 255 << 8) | (255 - 90) * 225 / 255;
  Bytes plain, inverted;
  for (int i = 0; i < 16 * 16; ++i)
    for (uint8_t v : ink) plain.push_back(v), inverted.push_back(static_cast<uint8_t>(255 - v));
  struct Case {
    std::string name;
    Bytes bytes;
  };
  // Adobe's marker means the samples are stored inverted, as Adobe's programs do.
  const std::vector<Case> cases = {
      {"CMYK without Adobe's marker", EncodeJpeg(16, 16, 4, plain, JCS_CMYK, JCS_CMYK, false, false)},
      {"CMYK with Adobe's marker, inverted", EncodeJpeg(16, 16, 4, inverted, JCS_CMYK, JCS_CMYK, true, false)},
      {"YCCK with Adobe's marker, inverted", EncodeJpeg(16, 16, 4, inverted, JCS_CMYK, JCS_YCCK, true, false)},
      {"CMYK, progressive", EncodeJpeg(16, 16, 4, inverted, JCS_CMYK, JCS_CMYK, true, true)},
  };
  for (const Case& k : cases) {
    auto p = DecodeJpeg(k.bytes);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(static_cast<int>((p->At(7, 7) >> shift) & 0xFF), static_cast<int>((expected >> shift) & 0xFF), 1)
          << k.name << " channel at bit " << shift;
  }
}

struct JpegCuts : ::testing::Test {
  // A picture of our own with detail in every row, so that grey rows would show.
  static Bytes Rgb(int w, int h) {
    Bytes s;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        s.push_back(static_cast<uint8_t>(x * 7 + y * 3)), s.push_back(static_cast<uint8_t>(200 - y * 5)),
            s.push_back(static_cast<uint8_t>((x ^ y) * 9));
    return s;
  }
  Bytes baseline = EncodeJpeg(40, 40, 3, Rgb(40, 40), JCS_RGB, JCS_YCbCr, false, false);
  Bytes progressive = EncodeJpeg(40, 40, 3, Rgb(40, 40), JCS_RGB, JCS_YCbCr, false, true);
  // Arithmetic coding has no way to say its data stopped early: its decoder takes a marker, or
  // the file's end, for the end of its data and decodes zeros from there on.
  Bytes arithmetic = EncodeJpeg(40, 40, 3, Rgb(40, 40), JCS_RGB, JCS_YCbCr, false, false, true);
  Bytes arithmeticProgressive = EncodeJpeg(40, 40, 3, Rgb(40, 40), JCS_RGB, JCS_YCbCr, false, true, true);

  static Bytes WithoutEnd(const Bytes& b) { return Bytes(b.begin(), b.end() - 2); }
  static Bytes Cut(const Bytes& b, size_t percent) { return Bytes(b.begin(), b.begin() + b.size() * percent / 100); }
  // The first half of the file, closed with an end marker.
  static Bytes HalfThenEnd(const Bytes& b) {
    Bytes h(b.begin(), b.begin() + b.size() / 2);
    h.push_back(0xFF);
    h.push_back(0xD9);
    return h;
  }
};

TEST_F(JpegCuts, APictureLackingOnlyItsEndMarkerDecodesInFull) {
  for (const Bytes* whole : {&baseline, &progressive, &arithmetic, &arithmeticProgressive}) {
    ASSERT_EQ((*whole)[whole->size() - 1], 0xD9);
    auto full = DecodeJpeg(*whole);
    auto cut = DecodeJpeg(WithoutEnd(*whole));
    EXPECT_EQ(cut->argb, full->argb) << "coding " << (whole - &baseline);
  }
  // The encoder's own ends, over pictures of many sizes and kinds: none is taken for cut.
  for (int w : {1, 8, 17, 40, 333}) {
    for (int h : {1, 9, 16, 61}) {
      Bytes flat(static_cast<size_t>(w) * h * 3, 128), detailed = Rgb(w, h);
      for (const Bytes* samples : {&flat, &detailed}) {
        for (bool progressive : {false, true}) {
          const Bytes whole = EncodeJpeg(w, h, 3, *samples, JCS_RGB, JCS_YCbCr, false, progressive, true);
          EXPECT_EQ(JpegError(WithoutEnd(whole)), "(decoded)") << w << "x" << h << (progressive ? " progressive" : "");
        }
      }
    }
  }
}

TEST_F(JpegCuts, RowsThatCannotBeDecodedAreAnErrorNotGrey) {
  struct Case {
    std::string name;
    Bytes bytes;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"baseline cut in half, end marker added", HalfThenEnd(baseline), "JPEG error #117"},
      {"progressive cut in half, end marker added", HalfThenEnd(progressive), "JPEG error #117"},
      {"baseline cut at two thirds", Bytes(baseline.begin(), baseline.begin() + baseline.size() * 2 / 3),
       "JPEG error #120"},
      {"progressive cut at two thirds", Bytes(progressive.begin(), progressive.begin() + progressive.size() * 2 / 3),
       "JPEG error #120"},
  };
  for (const Case& k : cases) EXPECT_EQ(JpegError(k.bytes), k.expected) << k.name;
}

// A file that ran out is cut short whatever its coding: the same text for arithmetic coding as
// for Huffman's, and for a progressive picture that lacks its last scans whole.
TEST_F(JpegCuts, AFileThatRanOutIsCutWhateverItsCoding) {
  // Just before the start of its sixth scan.
  Bytes fiveScans = progressive;
  int scans = 0;
  for (size_t i = 2; i + 1 < fiveScans.size(); ++i) {
    if (fiveScans[i] == 0xFF && fiveScans[i + 1] == 0xDA && ++scans == 6) {
      fiveScans.resize(i);
      break;
    }
  }
  ASSERT_EQ(scans, 6);
  struct Case {
    std::string name;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"arithmetic, cut in half", Cut(arithmetic, 50)},
      {"arithmetic, cut at 90 %", Cut(arithmetic, 90)},
      {"arithmetic, progressive, cut in half", Cut(arithmeticProgressive, 50)},
      {"arithmetic, progressive, cut at 90 %", Cut(arithmeticProgressive, 90)},
      {"Huffman, progressive, cut after its fifth scan", fiveScans},
      {"Huffman, cut in half", Cut(baseline, 50)},
  };
  for (const Case& k : cases) EXPECT_EQ(JpegError(k.bytes), "JPEG error #120") << k.name;
}

// A scan repeated is decoded again, each time over the whole picture, for a few bytes of file: a
// picture of more scans than any encoder makes, or whose scans decode its blocks many times over,
// is refused with libjpeg's out-of-memory code, as one too large is.
TEST_F(JpegCuts, ScansPastWhatAnyPictureNeedsAreRefused) {
  // Scan 1 is the first of the brightness's coefficients 1 to 5; scan 0 the first of every
  // component's mean.
  const Bytes again = RepeatScan(progressive, 1, 20);
  ASSERT_GT(again.size(), progressive.size());
  auto p = DecodeJpeg(again);
  EXPECT_EQ(p->argb, DecodeJpeg(progressive)->argb) << "a scan repeated a few times decodes as it did once";
  EXPECT_EQ(JpegError(RepeatScan(progressive, 1, 300)), "JPEG error #54") << "more scans than any picture has";
  EXPECT_EQ(JpegError(RepeatScan(progressive, 0, 40)), "JPEG error #54") << "every block decoded 40 times over";
  EXPECT_EQ(JpegError(RepeatScan(arithmeticProgressive, 1, 300)), "JPEG error #54") << "arithmetic coding";
}

TEST_F(JpegCuts, ASizeOverTheLimitIsRefusedWithLibjpegsOutOfMemoryCode) {
  // The frame header's height and width follow its marker, length and precision.
  auto withSize = [this](int w, int h) {
    Bytes b = baseline;
    for (size_t i = 2; i + 9 < b.size(); ++i) {
      if (b[i] == 0xFF && b[i + 1] == 0xC0) {
        b[i + 5] = static_cast<uint8_t>(h >> 8), b[i + 6] = static_cast<uint8_t>(h);
        b[i + 7] = static_cast<uint8_t>(w >> 8), b[i + 8] = static_cast<uint8_t>(w);
        break;
      }
    }
    return b;
  };
  EXPECT_EQ(JpegError(withSize(65500, 65500)), "JPEG error #54");
  EXPECT_EQ(JpegError(withSize(4097, 4096)), "JPEG error #54");
  EXPECT_EQ(JpegError(withSize(16385, 1)), "JPEG error #54");
  // Within the limit, the few bytes of data cannot fill its rows.
  EXPECT_EQ(JpegError(withSize(4096, 4096)), "JPEG error #117");
}

}  // namespace
}  // namespace kl::test
