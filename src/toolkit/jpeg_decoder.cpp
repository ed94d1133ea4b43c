// Decoding JPEG pictures with libjpeg, reporting its own message code on failure.
// Grey, colour (YCbCr or RGB) and four-channel (CMYK or YCCK) pictures are read; a picture over
// the picture limit is refused before libjpeg allocates for it, with libjpeg's out-of-memory code.
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "toolkit/error.h"
#include "toolkit/picture.h"
#include "toolkit/picture_limit.h"
#include "toolkit/pixel_memory.h"

namespace kl {

namespace {

// libjpeg's own working memory stays within this, whatever the picture claims.
constexpr long kMaxDecoderMemory = 256L * 1024 * 1024;

struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  int code = 0;
  int fileEndedCode = 0;  // the file ran out before its end marker
  int dataLostCode = 0;   // image data was missing where a row needed it
};

// A file that ran out before the failure is reported as cut short, whatever libjpeg then
// tripped over.
[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->code = err->fileEndedCode ? err->fileEndedCode : err->pub.msg_code;
  longjmp(err->jump, 1);
}

// libjpeg only warns when a picture's data ends early, and fills what it could not decode with
// grey. A file that merely lacks its 2-byte end marker is complete, so running out of file alone
// is no fault; data missing where a row needed it is, and is reported once all rows are read.
void OnMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level >= 0) return;
  if (err->pub.msg_code == JWRN_JPEG_EOF && !err->fileEndedCode) err->fileEndedCode = err->pub.msg_code;
  if (err->pub.msg_code == JWRN_HIT_MARKER && !err->dataLostCode) err->dataLostCode = err->pub.msg_code;
}

void Silent(j_common_ptr) {}

[[noreturn]] void Fail(j_common_ptr cinfo, int code) {
  cinfo->err->msg_code = code;
  OnError(cinfo);
}

uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

}  // namespace

PicturePtr DecodeJpeg(const std::vector<uint8_t>& bytes) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.pub.output_message = Silent;
  // Everything that owns memory is made before the jump point, so that a jump back leaks nothing.
  auto pic = std::make_shared<Picture>();
  std::vector<uint8_t> row;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    throw GameError("JPEG error #" + std::to_string(err.code));
  }
  jpeg_create_decompress(&cinfo);
  // libjpeg's failures jump back above; a C++ allocation that fails on the way (the picture, the
  // row) throws instead, and the decompressor must not outlive it. No object with a destructor is
  // made inside, so a jump out of this block skips nothing.
  try {
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
      Fail(reinterpret_cast<j_common_ptr>(&cinfo), JERR_OUT_OF_MEMORY);
    }
    // Four-channel pictures come out as CMYK (libjpeg turns YCCK into it). Adobe's programs store
    // them inverted and say so in their own marker; others store plain ink amounts.
    const bool fourChannels = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool inverted = cinfo.saw_Adobe_marker;
    cinfo.out_color_space = fourChannels ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // A progressive picture has all its data read by now; one whose data stops before a
    // component's first scan has nothing decoded in that component.
    if (cinfo.progressive_mode && cinfo.coef_bits) {
      for (int ci = 0; ci < cinfo.num_components; ++ci) {
        if (cinfo.coef_bits[ci][0] < 0 && !err.dataLostCode) err.dataLostCode = JWRN_HIT_MARKER;
      }
    }
    const int channels = cinfo.output_components;
    pic->width = static_cast<int>(cinfo.output_width);
    pic->height = static_cast<int>(cinfo.output_height);
    AssignPixels(pic->argb, static_cast<size_t>(pic->width) * pic->height, uint32_t{0});
    row.resize(static_cast<size_t>(pic->width) * channels);
    while (cinfo.output_scanline < cinfo.output_height) {
      if (err.dataLostCode) break;
      JSAMPROW rows[1] = {row.data()};
      const int y = static_cast<int>(cinfo.output_scanline);
      jpeg_read_scanlines(&cinfo, rows, 1);
      uint32_t* out = &pic->argb[static_cast<size_t>(y) * pic->width];
      const uint8_t* p = row.data();
      for (int x = 0; x < pic->width; ++x, p += channels) {
        if (channels == 3) {
          out[x] = Rgb(p[0], p[1], p[2]);
        } else {
          // Light left after cyan, magenta, yellow and black ink: (1 - C) * (1 - K) per channel.
          const int c = inverted ? p[0] : 255 - p[0], m = inverted ? p[1] : 255 - p[1];
          const int yl = inverted ? p[2] : 255 - p[2], k = inverted ? p[3] : 255 - p[3];
          out[x] = Rgb(c * k / 255, m * k / 255, yl * k / 255);
        }
      }
    }
    if (err.dataLostCode) {
      Fail(reinterpret_cast<j_common_ptr>(&cinfo), err.dataLostCode);
    }
    jpeg_finish_decompress(&cinfo);
  } catch (...) {
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  jpeg_destroy_decompress(&cinfo);
  return pic;
}

}  // namespace kl
