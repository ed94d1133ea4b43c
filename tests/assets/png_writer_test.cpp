// The PNG writer: libpng reads back every pixel, with alpha kept in the RGBA kind.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "file_writers.h"

namespace kl::art {
namespace {

// Decodes a PNG in memory to 8-bit RGBA; empty when libpng refuses it.
std::vector<uint8_t> ReadBack(const Bytes& png, int& w, int& h) {
  // The simplified libpng API needs a zeroed struct with its version set before the first read
  // call; otherwise libpng refuses the image.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  // Set after the header is read, since that step fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which uses the format to size the buffer at four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return rgba;
}

TEST(PngWriter, EveryPixelReadsBackInPlace) {
  struct Case {
    const char* what;
    int w, h;
  };
  for (Case c : {Case{"one pixel", 1, 1}, Case{"a row", 7, 1}, Case{"a column", 1, 5},
                 Case{"taller than wide, more than a zlib block", 97, 301}}) {
    std::vector<Rgb8> rgb;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Bytes wrap past 255: row 300 gives g = 900 mod 256 = 132. Mixing x and y differently in
        // each channel makes swapped axes or channels show up.
        const Rgb8 p{uint8_t(x * 7), uint8_t(y * 3), uint8_t(x ^ y)};
        rgb.push_back(p);
        rgba.insert(rgba.end(), {p.r, p.g, p.b, uint8_t(x + y)});
      }
    int w = 0, h = 0;
    std::vector<uint8_t> opaque = ReadBack(EncodePng(c.w, c.h, rgb), w, h);
    // A refused PNG comes back empty and stops here, before the loop below would index past its
    // end.
    ASSERT_EQ(opaque.size(), rgba.size()) << c.what;
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
    for (size_t i = 0; i < rgb.size(); ++i) {
      ASSERT_EQ(opaque[i * 4 + 0], rgb[i].r) << c.what << " pixel " << i;
      ASSERT_EQ(opaque[i * 4 + 1], rgb[i].g) << c.what << " pixel " << i;
      ASSERT_EQ(opaque[i * 4 + 2], rgb[i].b) << c.what << " pixel " << i;
      ASSERT_EQ(opaque[i * 4 + 3], 255) << c.what << " pixel " << i;
    }
    EXPECT_EQ(ReadBack(EncodePngRgba(c.w, c.h, rgba), w, h), rgba) << c.what;
  }
}

}  // namespace
}  // namespace kl::art
