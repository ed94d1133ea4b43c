// Decoding JPEG pictures with libjpeg, reporting its own message code on failure.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "toolkit/error.h"
#include "toolkit/picture.h"

namespace kl {

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  int code = 0;
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->code = err->pub.msg_code;
  longjmp(err->jump, 1);
}

// A file cut short decodes with the rest filled in grey; a player would call that picture
// damaged, so the premature end counts as an error like any other.
void OnMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0 && err->pub.msg_code == JWRN_JPEG_EOF) {
    err->code = err->pub.msg_code;
    longjmp(err->jump, 1);
  }
}

void Silent(j_common_ptr) {}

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
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  pic->width = static_cast<int>(cinfo.output_width);
  pic->height = static_cast<int>(cinfo.output_height);
  pic->argb.resize(static_cast<size_t>(pic->width) * pic->height);
  row.resize(static_cast<size_t>(pic->width) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row.data()};
    const int y = static_cast<int>(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, rows, 1);
    uint32_t* out = &pic->argb[static_cast<size_t>(y) * pic->width];
    for (int x = 0; x < pic->width; ++x) {
      out[x] = 0xFF000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pic;
}

}  // namespace kl
