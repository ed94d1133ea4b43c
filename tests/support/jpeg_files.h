// JPEG files made in the tests and the fuzzers' seeds: libjpeg's encoder with the choices the
// generator does not make, and a file's scan repeated as a hostile file repeats it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace kl::test {

using Bytes = std::vector<uint8_t>;

// libjpeg's encoder, for the kinds ImageMagick will not write on request: four-channel pictures
// stored as plain CMYK, with or without Adobe's marker, and progressive colour pictures.
inline Bytes EncodeJpeg(int w, int h, int channels, const Bytes& samples, J_COLOR_SPACE in, J_COLOR_SPACE stored,
                        bool adobeMarker, bool progressive, bool arithmetic = false) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = channels;
  c.in_color_space = in;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, stored);
  jpeg_set_quality(&c, 100, TRUE);
  c.write_Adobe_marker = adobeMarker;
  if (progressive) jpeg_simple_progression(&c);
  c.arith_code = arithmetic;
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < h; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(&samples[static_cast<size_t>(y) * w * channels]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  Bytes b(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return b;
}

// The file with one of its scans (counted from 0) there `times` times in all, one after another;
// the file as it is if it has no such scan.
inline Bytes RepeatScan(const Bytes& b, int which, int times) {
  size_t at = 2;
  for (int scan = -1; at + 4 <= b.size();) {
    const uint8_t marker = b[at + 1];
    size_t end = at + 2 + (size_t(b[at + 2]) << 8 | b[at + 3]);
    if (end > b.size()) break;
    if (marker == 0xDA) {
      // The scan's data runs to the next marker that is neither a stuffed byte nor a restart.
      while (end + 1 < b.size() && !(b[end] == 0xFF && b[end + 1] != 0 && (b[end + 1] & 0xF8) != 0xD0)) ++end;
      if (++scan == which) {
        Bytes out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(end));
        for (int i = 1; i < times; ++i)
          out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(end));
        out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(end), b.end());
        return out;
      }
    }
    at = end;
  }
  return b;  // no such scan
}

}  // namespace kl::test
