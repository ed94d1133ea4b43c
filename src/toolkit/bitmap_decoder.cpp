// Decoding Windows and OS/2 bitmaps: 1, 2, 4, 8, 16, 24 and 32 bits per pixel; uncompressed,
// RLE4, RLE8 and colour masks (BITFIELDS, ALPHABITFIELDS); the OS/2 core and 2.x headers and the
// Windows v3, v4 and v5 headers; rows stored bottom-up or top-down.
//
// The game draws bitmaps opaque or with a key colour, so an alpha channel is read past and every
// decoded pixel is opaque. What a bitmap cannot sensibly hold here (an embedded JPEG or PNG,
// 64 bits per pixel, a size over the picture limit) is "Bitmap image is not valid".
#include <cstring>

#include "toolkit/error.h"
#include "toolkit/picture.h"
#include "toolkit/picture_limit.h"

namespace kl {

namespace {

[[noreturn]] void Invalid() { throw GameError("Bitmap image is not valid"); }

// Little-endian reads that refuse to go past the file's end.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  if (at > b.size() || b.size() - at < 4) Invalid();
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  if (at > b.size() || b.size() - at < 2) Invalid();
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

enum Compression : uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitfields = 3,
  kJpeg = 4,
  kPng = 5,
  kAlphaBitfields = 6,
};

constexpr size_t kFileHeader = 14;

// One colour channel held under a mask, widened to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    uint32_t v = m >> shift;
    while (v) {
      ++bits;
      v >>= 1;
    }
  }
  uint32_t Of(uint32_t pixel) const {
    if (!bits) return 0;
    uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    // Repeat the bits to fill the byte, so that the largest value is 255 and zero stays zero.
    uint32_t out = 0;
    for (int have = 0; have < 8; have += bits)
      out |= (have + bits <= 8 ? v << (8 - have - bits) : v >> (have + bits - 8));
    return out & 0xFF;
  }
};

struct Header {
  int64_t width = 0;
  int64_t height = 0;  // as stored: positive for bottom-up rows, negative for top-down
  int bpp = 0;
  uint32_t compression = kRgb;
  uint32_t coloursUsed = 0;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  size_t paletteAt = 0;
  size_t paletteEntry = 4;
  size_t dataOffset = 0;
};

Header ReadHeader(const std::vector<uint8_t>& b) {
  if (b.size() < kFileHeader + 4 || b[0] != 'B' || b[1] != 'M') Invalid();
  Header h;
  h.dataOffset = U32(b, 10);
  const uint32_t size = U32(b, 14);
  if (size == 12) {  // OS/2 1.x core header: 16-bit sizes, 3-byte palette entries
    h.width = U16(b, 18);
    h.height = static_cast<int16_t>(U16(b, 20));
    h.bpp = U16(b, 24);
    h.paletteEntry = 3;
  } else if (size >= 16 && size <= 1024) {
    // Windows v3/v4/v5 and OS/2 2.x headers share their first fields; OS/2 may cut the header
    // short anywhere after the bit count, and a field it leaves out counts as 0.
    auto field = [&](size_t off) -> uint32_t { return off + 4 <= size ? U32(b, kFileHeader + off) : 0; };
    h.width = static_cast<int32_t>(U32(b, 18));
    h.height = static_cast<int32_t>(U32(b, 22));
    h.bpp = U16(b, 28);
    h.compression = field(16);
    h.coloursUsed = field(32);
    const bool os2 = size != 40 && size != 52 && size != 56 && size < 108;
    if (os2 && h.compression >= kBitfields) Invalid();  // OS/2's Huffman and RLE24 kinds
    if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
      if (size >= 52) {
        for (int i = 0; i < 3; ++i) h.masks[i] = field(40 + 4 * i);
      } else {  // the masks follow a 40-byte header
        for (int i = 0; i < 3; ++i) h.masks[i] = U32(b, kFileHeader + size + 4 * i);
      }
    }
  } else {
    Invalid();
  }
  h.paletteAt = kFileHeader + size;
  if (size == 40 && h.compression == kBitfields) h.paletteAt += 12;
  if (size == 40 && h.compression == kAlphaBitfields) h.paletteAt += 16;
  return h;
}

// Whether the bit depth and the compression go together; 0 bits (an embedded JPEG or PNG), 64
// and every other depth never do.
bool KindFits(int bpp, uint32_t comp) {
  const bool masked = comp == kBitfields || comp == kAlphaBitfields;
  switch (bpp) {
    case 1:
    case 2:
    case 24:
      return comp == kRgb;
    case 4:
      return comp == kRgb || comp == kRle4;
    case 8:
      return comp == kRgb || comp == kRle8;
    case 16:
    case 32:
      return comp == kRgb || masked;
    default:
      return false;
  }
}

// The palette of an indexed picture, always as long as its bits allow: a file's palette may be
// shorter, and an index past its end is drawn black. Empty for more than 8 bits a pixel.
std::vector<uint32_t> ReadPalette(const std::vector<uint8_t>& b, const Header& h) {
  std::vector<uint32_t> palette;
  if (h.bpp > 8) return palette;
  size_t count = size_t{1} << h.bpp;
  if (h.coloursUsed && h.coloursUsed < count) count = h.coloursUsed;
  const size_t room = (h.dataOffset - h.paletteAt) / h.paletteEntry;
  if (count > room) count = room;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &b[h.paletteAt + i * h.paletteEntry];
    palette.push_back(0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0]);
  }
  palette.resize(size_t{1} << h.bpp, 0xFF000000u);
  return palette;
}

// The picture being filled, row by row as the file stores them (bottom-up unless its height is
// negative).
struct Canvas {
  Picture& pic;
  bool bottomUp;
  uint32_t* Row(int fileRow) const {
    const int y = bottomUp ? pic.height - 1 - fileRow : fileRow;
    return &pic.argb[static_cast<size_t>(y) * pic.width];
  }
};

// RLE8 and RLE4: runs, literals, moves and ends. Pixels that a move or an early end skips keep
// colour 0 of the palette.
void DecodeRle(const std::vector<uint8_t>& b, const Header& h, const std::vector<uint32_t>& palette,
               const Canvas& canvas) {
  const int width = canvas.pic.width, rows = canvas.pic.height;
  canvas.pic.argb.assign(static_cast<size_t>(width) * rows, palette[0]);
  const bool four = h.compression == kRle4;
  size_t at = h.dataOffset;
  int x = 0, row = 0;
  auto put = [&](uint32_t index) {
    if (x < width && row < rows) canvas.Row(row)[x] = palette[index];
    ++x;
  };
  while (row < rows) {
    if (at >= b.size() || b.size() - at < 2) Invalid();  // a literal's padding may pass the end
    const uint8_t count = b[at], value = b[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index, or of two alternating ones
      for (int i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0xF : value >> 4) : value);
    } else if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // move right and up
      if (b.size() - at < 2) Invalid();
      x += b[at];
      row += b[at + 1];
      at += 2;
    } else {  // literal indices, padded to a 16-bit boundary
      const size_t bytes = four ? (value + 1) / 2 : value;
      if (b.size() - at < bytes) Invalid();
      for (int i = 0; i < value; ++i) put(four ? (i % 2 ? b[at + i / 2] & 0xF : b[at + i / 2] >> 4) : b[at + i]);
      at += bytes + (bytes & 1);
    }
    if (x > width) x = width;  // a row that runs past its end is cut there
  }
}

// Every pixel of uncompressed rows `stride` bytes apart, through `pixel(rowBytes, x)`.
template <class PixelOf>
void EachPixel(const std::vector<uint8_t>& b, const Header& h, size_t stride, const Canvas& canvas, PixelOf pixel) {
  for (int row = 0; row < canvas.pic.height; ++row) {
    const uint8_t* p = &b[h.dataOffset + stride * row];
    uint32_t* out = canvas.Row(row);
    for (int x = 0; x < canvas.pic.width; ++x) out[x] = pixel(p, x);
  }
}

// Uncompressed rows: the bit depth chooses the pixel's reading once, outside the pixel loop.
void DecodeRows(const std::vector<uint8_t>& b, const Header& h, const std::vector<uint32_t>& palette, size_t stride,
                const Canvas& canvas) {
  canvas.pic.argb.resize(static_cast<size_t>(canvas.pic.width) * canvas.pic.height);
  const bool masked = h.compression == kBitfields || h.compression == kAlphaBitfields;
  uint32_t masks[3] = {h.masks[0], h.masks[1], h.masks[2]};
  if (!masked && h.bpp == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;  // 5-5-5
  } else if (!masked && h.bpp == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  auto fromMasks = [&](uint32_t v) { return 0xFF000000u | (red.Of(v) << 16) | (green.Of(v) << 8) | blue.Of(v); };
  switch (h.bpp) {
    case 32:
      EachPixel(b, h, stride, canvas, [&](const uint8_t* p, int x) {
        return fromMasks(p[x * 4] | (p[x * 4 + 1] << 8) | (p[x * 4 + 2] << 16) | (uint32_t(p[x * 4 + 3]) << 24));
      });
      break;
    case 16:
      EachPixel(b, h, stride, canvas,
                [&](const uint8_t* p, int x) { return fromMasks(p[x * 2] | (p[x * 2 + 1] << 8)); });
      break;
    case 24:
      EachPixel(b, h, stride, canvas, [](const uint8_t* p, int x) {
        return 0xFF000000u | (p[x * 3 + 2] << 16) | (p[x * 3 + 1] << 8) | p[x * 3];
      });
      break;
    case 8:
      EachPixel(b, h, stride, canvas, [&](const uint8_t* p, int x) { return palette[p[x]]; });
      break;
    case 4:
      EachPixel(b, h, stride, canvas,
                [&](const uint8_t* p, int x) { return palette[(p[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; });
      break;
    case 2:
      EachPixel(b, h, stride, canvas,
                [&](const uint8_t* p, int x) { return palette[(p[x / 4] >> (6 - 2 * (x % 4))) & 0x3]; });
      break;
    default:  // 1
      EachPixel(b, h, stride, canvas, [&](const uint8_t* p, int x) { return palette[(p[x / 8] >> (7 - x % 8)) & 1]; });
      break;
  }
}

// Bytes a row takes in the file, padded to 32 bits.
size_t Stride(int64_t width, int bpp) { return ((static_cast<size_t>(width) * bpp + 31) / 32) * 4; }

}  // namespace

size_t BitmapBytesWanted(const std::vector<uint8_t>& head) {
  const Header h = ReadHeader(head);
  const int64_t height = h.height < 0 ? -h.height : h.height;
  if (!PictureSizeAllowed(h.width, height) || !KindFits(h.bpp, h.compression)) Invalid();
  if (h.compression == kRle8 || h.compression == kRle4) {
    // No run codes a pixel in more than 4 bytes (a move of one pixel), and each row ends in 2.
    return h.dataOffset + 4 * static_cast<size_t>(h.width * height) + 2 * static_cast<size_t>(height) + 2;
  }
  return h.dataOffset + Stride(h.width, h.bpp) * static_cast<size_t>(height);
}

PicturePtr DecodeBitmap(const std::vector<uint8_t>& b) {
  const Header h = ReadHeader(b);
  const int64_t height = h.height < 0 ? -h.height : h.height;
  if (!PictureSizeAllowed(h.width, height)) Invalid();
  if (!KindFits(h.bpp, h.compression)) Invalid();
  if (h.dataOffset < h.paletteAt || h.dataOffset >= b.size()) Invalid();
  const std::vector<uint32_t> palette = ReadPalette(b, h);

  // Uncompressed rows must all be in the file before anything is allocated for them; the last
  // row may lack its padding.
  const int width = static_cast<int>(h.width), rows = static_cast<int>(height);
  const size_t stride = Stride(width, h.bpp);
  const size_t available = b.size() - h.dataOffset;
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (!rle && stride * (rows - 1) + (static_cast<size_t>(width) * h.bpp + 7) / 8 > available) Invalid();

  auto pic = std::make_shared<Picture>();
  pic->width = width;
  pic->height = rows;
  pic->isBitmap = true;
  const Canvas canvas{*pic, h.height > 0};
  if (rle)
    DecodeRle(b, h, palette, canvas);
  else
    DecodeRows(b, h, palette, stride, canvas);
  return pic;
}

}  // namespace kl
