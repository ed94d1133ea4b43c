// The largest picture the game agrees to decode. The game's own pictures are at most a window's
// size (about 1200 x 600); a picture file claiming more than this is refused before anything is
// allocated for it, so a tiny damaged file cannot make the game ask for gigabytes.
#pragma once

#include <cstdint>

namespace kl {

constexpr int64_t kMaxPictureSide = 16384;                   // pixels, in either direction
constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;  // 64 MiB of decoded colours

inline bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

}  // namespace kl
