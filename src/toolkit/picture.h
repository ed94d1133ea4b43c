// A decoded picture and loading one from its file, the kind chosen by the name's extension.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/file_source.h"

namespace kl {

struct Picture {
  int width = 0;
  int height = 0;
  bool isBitmap = false;       // bitmaps may be drawn transparent; JPEG pictures never are
  std::vector<uint32_t> argb;  // row-major, top row first, 0xAARRGGBB with AA = 0xFF

  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
  // The see-through colour of a transparent bitmap: its bottom-left pixel.
  uint32_t KeyColour() const { return At(0, height - 1); }
};

using PicturePtr = std::shared_ptr<const Picture>;

// Reads the file anew from `files` and decodes it by its extension (".bmp" or ".jpg").
// Raises GameError with one of the picture error texts:
//   Cannot open file "<full path>". <system reason>
//   Bitmap image is not valid
//   JPEG error #<libjpeg message code>
//   Unknown picture file extension (.<ext>)
PicturePtr LoadPictureFile(const FileSource& files, const std::string& path);

// Decoders over bytes already read, for tests and tools.
PicturePtr DecodeBitmap(const std::vector<uint8_t>& bytes);
PicturePtr DecodeJpeg(const std::vector<uint8_t>& bytes);

// How much of a bitmap file its picture takes, as the header at its start says: the headers, the
// palette and the rows it names (for run-length coded rows, the most any coding of its pixels
// takes). A longer file is read only that far. Raises "Bitmap image is not valid" for a header that
// names no picture the game reads.
size_t BitmapBytesWanted(const std::vector<uint8_t>& head);

}  // namespace kl
