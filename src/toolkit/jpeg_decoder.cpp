// Decoding JPEG pictures with libjpeg, reporting its own message code on failure.
// Grey, colour (YCbCr or RGB) and four-channel (CMYK or YCCK) pictures are read; a picture over
// the picture limit is refused before libjpeg allocates for it, with libjpeg's out-of-memory code,
// and so is one whose scans would make its decoding take far longer than its size calls for.
#include <algorithm>
#include <bit>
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

// libjpeg's own working memory: a small multiple of what the decoded picture takes (a progressive
// four-channel picture keeps 8 bytes of coefficients a pixel while its scans come in), and never
// over the most, whatever the picture claims.
constexpr long kDecoderMemoryBase = 8L * 1024 * 1024;
constexpr long kDecoderMemoryPerPixel = 12;
constexpr long kMostDecoderMemory = 256L * 1024 * 1024;

// A progressive picture comes in scans, each over the whole picture. An encoder makes about ten;
// every scan a picture may have at all is a few hundred. A file can repeat one scan without end,
// each repeat a few bytes, each as long to decode as the picture: past these, the picture is refused.
constexpr int kMostScans = 256;
// The blocks its scans decode, counted in whole pictures' worth of every component's blocks.
constexpr long kMostPasses = 32;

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
  // Past its memory libjpeg would keep its coefficients on the disk, which it cannot: that is
  // memory running out too.
  if (err->code == JERR_NO_BACKING_STORE) err->code = JERR_OUT_OF_MEMORY;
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

// The file's bytes as libjpeg reads them, as jpeg_mem_src gives them, but noting where the decoder
// first asked for more than the file holds.
struct Source {
  jpeg_source_mgr pub;
  bool ranDry = false;
  int zerosGiven = 0;
  bool dataMissing = false;  // an arithmetic-coded scan wanted more than the file could give
};

// An arithmetic-coded scan that has run out of data decodes on from zero bytes, whether a marker
// ended its data or the file did. Its encoder leaves out the zero bytes its data would end in, so a
// decoder at a file's end may want a few more; a file cut short leaves it wanting far more.
constexpr int kMostZerosAtTheEnd = 16;

void NoSourceStep(j_decompress_ptr) {}

// The file has run out. In an arithmetic-coded scan the decoder is handed zero bytes, which it
// decodes as it would after a marker, until it has asked for more than a complete file's end
// could leave out; then, and everywhere else, it gets libjpeg's warning and an end marker, as
// jpeg_mem_src does. The Huffman decoder then says itself whether data its rows needed was missing.
boolean OnSourceDry(j_decompress_ptr cinfo) {
  static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
  static const JOCTET kZero[1] = {0};
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  src->ranDry = true;
  const bool inScan = cinfo->input_scan_number > 0 && cinfo->input_iMCU_row < cinfo->total_iMCU_rows;
  if (cinfo->arith_code && inScan && !src->dataMissing) {
    if (src->zerosGiven < kMostZerosAtTheEnd) {
      ++src->zerosGiven;
      src->pub.next_input_byte = kZero;
      src->pub.bytes_in_buffer = 1;
      return TRUE;
    }
    src->dataMissing = true;
  }
  WARNMS(cinfo, JWRN_JPEG_EOF);
  src->pub.next_input_byte = kEnd;
  src->pub.bytes_in_buffer = 2;
  return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long n) {
  jpeg_source_mgr* src = cinfo->src;
  if (n <= 0) return;
  while (n > static_cast<long>(src->bytes_in_buffer)) {
    n -= static_cast<long>(src->bytes_in_buffer);
    src->fill_input_buffer(cinfo);
  }
  src->next_input_byte += n;
  src->bytes_in_buffer -= static_cast<size_t>(n);
}

// Counts the scans and the blocks they decode while the file's data comes in, and which components
// the scans have covered.
struct Progress {
  jpeg_progress_mgr pub;
  bool counting = true;  // until the data has all come in
  long blocks = 0;
  long mostBlocks = 0;
  unsigned componentsSeen = 0;
};

[[noreturn]] void Fail(j_common_ptr cinfo, int code);

void OnProgress(j_common_ptr common) {
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* progress = reinterpret_cast<Progress*>(cinfo->progress);
  if (!progress->counting) return;
  if (cinfo->input_scan_number > kMostScans) Fail(common, JERR_OUT_OF_MEMORY);
  // Called before each row of blocks of the scan being read.
  for (int i = 0; i < cinfo->comps_in_scan; ++i) {
    const jpeg_component_info* c = cinfo->cur_comp_info[i];
    progress->componentsSeen |= 1u << c->component_index;
    progress->blocks += static_cast<long>(c->width_in_blocks) * c->v_samp_factor;
  }
  if (progress->blocks > progress->mostBlocks) Fail(common, JERR_OUT_OF_MEMORY);
}

// Whether every coefficient of every component has come in to its last bit: a progressive
// picture's scans are all there.
bool ProgressionComplete(j_decompress_ptr cinfo) {
  if (!cinfo->progressive_mode || !cinfo->coef_bits) return true;
  for (int ci = 0; ci < cinfo->num_components; ++ci) {
    for (int k = 0; k < DCTSIZE2; ++k) {
      if (cinfo->coef_bits[ci][k] != 0) return false;
    }
  }
  return true;
}

[[noreturn]] void Fail(j_common_ptr cinfo, int code) {
  cinfo->err->msg_code = code;
  OnError(cinfo);
}

uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// A picture's pixel 0xAARRGGBB as bytes in memory, where libjpeg-turbo can write that order
// itself (alpha 0xFF, the colours as its RGB output gives them).
#ifdef JCS_EXTENSIONS
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr bool kDecoderWritesPictureOrder = kLittleEndian || std::endian::native == std::endian::big;
constexpr J_COLOR_SPACE kPictureOrder = kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
#else
constexpr bool kDecoderWritesPictureOrder = false;
constexpr J_COLOR_SPACE kPictureOrder = JCS_RGB;
#endif

}  // namespace

PicturePtr DecodeJpeg(const std::vector<uint8_t>& bytes) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  Source src;
  Progress progress;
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
    cinfo.mem->max_memory_to_use = kMostDecoderMemory;
    if (bytes.empty()) Fail(reinterpret_cast<j_common_ptr>(&cinfo), JERR_INPUT_EMPTY);
    src.pub.next_input_byte = bytes.data();
    src.pub.bytes_in_buffer = bytes.size();
    src.pub.init_source = NoSourceStep;
    src.pub.fill_input_buffer = OnSourceDry;
    src.pub.skip_input_data = SkipInput;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = NoSourceStep;
    cinfo.src = &src.pub;
    progress.pub.progress_monitor = OnProgress;
    cinfo.progress = &progress.pub;
    jpeg_read_header(&cinfo, TRUE);
    if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
      Fail(reinterpret_cast<j_common_ptr>(&cinfo), JERR_OUT_OF_MEMORY);
    }
    const long pixels = static_cast<long>(cinfo.image_width) * static_cast<long>(cinfo.image_height);
    cinfo.mem->max_memory_to_use = std::min(kMostDecoderMemory, kDecoderMemoryBase + kDecoderMemoryPerPixel * pixels);
    long pictureBlocks = 0;
    for (int ci = 0; ci < cinfo.num_components; ++ci) {
      pictureBlocks += static_cast<long>(cinfo.comp_info[ci].width_in_blocks) * cinfo.comp_info[ci].height_in_blocks;
    }
    progress.mostBlocks = kMostPasses * pictureBlocks;
    for (int i = 0; i < cinfo.comps_in_scan; ++i)
      progress.componentsSeen |= 1u << cinfo.cur_comp_info[i]->component_index;
    // Four-channel pictures come out as CMYK (libjpeg turns YCCK into it). Adobe's programs store
    // them inverted and say so in their own marker; others store plain ink amounts.
    const bool fourChannels = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool inverted = cinfo.saw_Adobe_marker;
    // Three channels come out of the decoder in the picture's own byte order, straight into its
    // rows; four are mixed into it below.
    const bool direct = !fourChannels && kDecoderWritesPictureOrder;
    cinfo.out_color_space = fourChannels ? JCS_CMYK : direct ? kPictureOrder : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // A picture of many scans has all its data read by now; one whose data stops before a
    // component's first scan has nothing decoded in that component.
    if (cinfo.progressive_mode && cinfo.coef_bits) {
      for (int ci = 0; ci < cinfo.num_components; ++ci) {
        if (cinfo.coef_bits[ci][0] < 0 && !err.dataLostCode) err.dataLostCode = JWRN_HIT_MARKER;
      }
    }
    // A file that ran out is cut short, whatever its coding, where the decoder still needed data:
    // an arithmetic-coded scan wanting more, scans missing from a progressive picture, or a
    // component no scan reached.
    const unsigned allComponents = (1u << cinfo.num_components) - 1;
    if (src.ranDry && !err.dataLostCode &&
        (src.dataMissing || !ProgressionComplete(&cinfo) || progress.componentsSeen != allComponents)) {
      err.dataLostCode = JWRN_JPEG_EOF;
    }
    progress.counting = false;
    const int channels = cinfo.output_components;
    pic->width = static_cast<int>(cinfo.output_width);
    pic->height = static_cast<int>(cinfo.output_height);
    AssignPixels(pic->argb, static_cast<size_t>(pic->width) * pic->height, uint32_t{0});
    row.resize(static_cast<size_t>(pic->width) * channels);
    while (cinfo.output_scanline < cinfo.output_height) {
      if (err.dataLostCode || src.dataMissing) break;
      const int y = static_cast<int>(cinfo.output_scanline);
      uint32_t* out = &pic->argb[static_cast<size_t>(y) * pic->width];
      if (direct) {
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(out)};
        jpeg_read_scanlines(&cinfo, rows, 1);
        continue;
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_read_scanlines(&cinfo, rows, 1);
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
    // A single scan runs dry as its rows are read.
    if (src.dataMissing && !err.dataLostCode) err.dataLostCode = JWRN_JPEG_EOF;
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
