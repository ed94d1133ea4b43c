// Random bytes into the bitmap decoder: it either gives a picture within the picture limit or
// says "Bitmap image is not valid"; anything else (a crash, a sanitizer report, another
// exception, an allocation over libFuzzer's limit) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/error.h"
#include "toolkit/picture.h"
#include "toolkit/picture_limit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  try {
    kl::PicturePtr p = kl::DecodeBitmap(bytes);
    if (!kl::PictureSizeAllowed(p->width, p->height) || p->argb.size() != static_cast<size_t>(p->width) * p->height ||
        !p->isBitmap) {
      std::abort();
    }
    for (uint32_t c : p->argb) {
      if ((c >> 24) != 0xFF) std::abort();  // every decoded pixel is opaque
    }
  } catch (const kl::GameError&) {}
  return 0;
}
