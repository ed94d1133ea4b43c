// Our own BMP and PNG writers, and thin wrappers over libjpeg and libmp3lame.
#include "file_writers.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace kl::art {

namespace {

// Clamping comes before the cast so that overshooting colours saturate rather than wrap: 1.2 gives
// 255, and 0.5 gives 127.5, which rounds to 128.
uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Low byte first whatever the host's byte order, as BMP fields require; bits above the sixteenth
// are dropped, so Put32 can build on it. 54 through Put32 becomes 36 00 00 00 in hex.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
}  // namespace

// A keyed canvas needs at least one pixel, because its bottom-left one is overwritten at the end,
// even where something was drawn.
std::vector<Rgb8> Flatten(const Canvas& c, bool keyed) {
  std::vector<Rgb8> out(c.px.size());
  for (size_t i = 0; i < c.px.size(); ++i) {
    const Col& p = c.px[i];
    if (keyed) {
      // The result has no alpha, so coverage is cut at one half: 0.49 turns into the key, while
      // 0.5 stays and keeps its full colour, not darkened by its alpha.
      if (p.a < 0.5f) {
        out[i] = kKey;
        continue;
      }
      Rgb8 v{To8(p.r), To8(p.g), To8(p.b)};
      // One step of green, to (255, 1, 255), is enough to stop a drawn pixel from being taken for
      // a see-through one.
      if (v.r == kKey.r && v.g == kKey.g && v.b == kKey.b) v.g = 1;
      out[i] = v;
    } else {
      // Straight colour times alpha is the blend over black: red 1.0 at alpha 0.5 comes out as
      // 128.
      out[i] = {To8(p.r * p.a), To8(p.g * p.a), To8(p.b * p.a)};
    }
  }
  // The see-through colour is read from the bottom-left pixel.
  if (keyed) out[static_cast<size_t>(c.h - 1) * c.w] = kKey;
  return out;
}

Bytes EncodeBmp(int w, int h, const std::vector<Rgb8>& rgb) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
  // ~3 gives 16, so one zero follows each row.
  const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * h;
  Bytes b;
  b.reserve(54 + dataSize);
  b.push_back('B');
  b.push_back('M');
  // The pixels start after 54 bytes: 14 of file header and 40 of info header.
  Put32(b, 54 + dataSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, w);
  Put32(b, h);  // positive: bottom row first
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, dataSize);
  // Pixels per metre across and down, about 72 to the inch.
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgb8& p = rgb[static_cast<size_t>(y) * w + x];
      b.push_back(p.b);
      b.push_back(p.g);
      b.push_back(p.r);
    }
    for (uint32_t pad = static_cast<uint32_t>(w) * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

Bytes EncodeJpeg(int w, int h, const std::vector<Rgb8>& rgb, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  // Given a null buffer, libjpeg allocates and enlarges its own, which stays ours to free.
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set before; the quality comes after,
  // as the defaults would reset it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const Rgb8* src = &rgb[static_cast<size_t>(cinfo.next_scanline) * w];
    for (int x = 0; x < w; ++x) {
      row[x * 3] = src[x].r;
      row[x * 3 + 1] = src[x].g;
      row[x * 3 + 2] = src[x].b;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The pointer and size are final only once compression has finished, and the bytes are copied
  // out before the buffer is freed.
  Bytes out(mem, mem + memSize);
  jpeg_destroy_compress(&cinfo);
  free(mem);
  return out;
}

Bytes EncodePng(int w, int h, const std::vector<Rgb8>& rgb) {
  std::vector<uint8_t> rgba;
  rgba.reserve(rgb.size() * 4);
  for (const Rgb8& p : rgb) rgba.insert(rgba.end(), {p.r, p.g, p.b, 0xFF});
  return EncodePngRgba(w, h, rgba);
}

Bytes EncodePngRgba(int w, int h, const std::vector<uint8_t>& rgba) {
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4)
    throw std::runtime_error("PNG: the pixels do not match the size");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) throw std::runtime_error("PNG: out of memory");
  png_infop info = png_create_info_struct(png);
  Bytes out;
  // libpng reports an error in any later call by jumping back here, so this one branch releases
  // its structures and turns the failure into an exception.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    throw std::runtime_error("PNG: cannot encode");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * w * 4));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {
constexpr int kSmallestTaggedConstantKbps = 56;
}  // namespace

Bytes EncodeMp3(const std::vector<float>& samples, int kbps) {
  lame_global_flags* gf = lame_init();
  lame_set_in_samplerate(gf, 44100);
  lame_set_out_samplerate(gf, 44100);
  lame_set_num_channels(gf, 1);
  lame_set_mode(gf, MONO);
  // The length tag is written into the first frame, and below 56 kbit/s a frame of constant rate
  // is too small for it: there the rate is an average (the tag's frame is then a larger one).
  if (kbps >= kSmallestTaggedConstantKbps) {
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
  } else {
    lame_set_VBR(gf, vbr_abr);
    lame_set_VBR_mean_bitrate_kbps(gf, kbps);
  }
  lame_set_quality(gf, 7);  // fast, and plenty for game sounds
  lame_set_bWriteVbrTag(gf, 1);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    throw std::runtime_error("lame_init_params failed");
  }
  Bytes out;
  const int chunk = 8192;
  // LAME's stated worst case for a chunk: 1.25 * 8192 + 7200 = 17440 bytes.
  std::vector<unsigned char> buf(static_cast<size_t>(1.25 * chunk) + 7200);
  for (size_t at = 0; at < samples.size(); at += chunk) {
    const int n = static_cast<int>(std::min<size_t>(chunk, samples.size() - at));
    // With one channel the right-hand input is not used, so the same samples serve for both.
    const int got = lame_encode_buffer_ieee_float(gf, samples.data() + at, samples.data() + at, n, buf.data(),
                                                  static_cast<int>(buf.size()));
    if (got < 0) throw std::runtime_error("lame encode failed");
    out.insert(out.end(), buf.begin(), buf.begin() + got);
  }
  // LAME holds back samples until a frame is full; flushing pads and emits the rest.
  const int got = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
  if (got > 0) out.insert(out.end(), buf.begin(), buf.begin() + got);
  // The tag frame tells decoders the exact length, so the sound ends where we ended it.
  std::vector<unsigned char> tag(4096);
  // Asked for only after the flush, when the totals are known; it overwrites the placeholder frame
  // at the start, so the length stays the same.
  const size_t tagSize = lame_get_lametag_frame(gf, tag.data(), tag.size());
  if (tagSize > 0 && tagSize <= out.size()) std::copy(tag.begin(), tag.begin() + tagSize, out.begin());
  lame_close(gf);
  return out;
}

bool WriteIfChanged(const std::string& path, const Bytes& bytes) {
  namespace fs = std::filesystem;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return false;
    }
  }
  const fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  // Written beside the target and then renamed over it, so a failed write leaves the old file
  // whole.
  const std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + tmp);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp);
  }
  // The block above has closed the stream by now, so all buffered bytes are out before the rename.
  fs::rename(tmp, path);
  return true;
}

}  // namespace kl::art
