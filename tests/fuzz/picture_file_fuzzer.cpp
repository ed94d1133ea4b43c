// Random files loaded as a sprite's picture: the first byte picks the file's extension, the rest
// is the file. Loading either gives a picture within the picture limit or raises one of the
// game's picture errors; anything else is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/error.h"
#include "toolkit/picture.h"
#include "toolkit/picture_limit.h"

namespace {

const char* const kExtensions[] = {"bmp", "jpg", "jpeg", "BMP", "JPG", "png", ""};

// One scratch folder for the whole run, removed at exit.
char folder[] = "/tmp/kladivo-fuzz-XXXXXX";

const std::string& Folder() {
  static const std::string name = [] {
    if (!mkdtemp(folder)) std::abort();
    std::atexit([] { rmdir(folder); });
    return std::string(folder);
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string ext = kExtensions[data[0] % (sizeof kExtensions / sizeof *kExtensions)];
  const std::string path = Folder() + "/picture" + (ext.empty() ? "" : "." + ext);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 1 && std::fwrite(data + 1, 1, size - 1, f) != size - 1) std::abort();
  std::fclose(f);
  try {
    static const kl::DiskFiles disk;
    kl::PicturePtr p = kl::LoadPictureFile(disk, path);
    if (!kl::PictureSizeAllowed(p->width, p->height) || p->argb.size() != static_cast<size_t>(p->width) * p->height) {
      std::abort();
    }
  } catch (const kl::GameError& e) {
    const std::string text = e.what();
    if (text != "Bitmap image is not valid" && text.rfind("JPEG error #", 0) != 0 &&
        text.rfind("Unknown picture file extension (.", 0) != 0) {
      std::abort();
    }
  }
  std::remove(path.c_str());
  return 0;
}
