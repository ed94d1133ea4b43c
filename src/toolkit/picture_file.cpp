// Reading a picture file and choosing its decoder by the name's extension.
#include <cctype>
#include <unordered_map>

#include "toolkit/error.h"
#include "toolkit/file_source.h"
#include "toolkit/picture.h"

namespace kl {

namespace {

std::string Extension(const std::string& path) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot + 1);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The character's poses are read again at every step and every tick that turns it. The same bytes
// always decode to the same picture, so a small picture whose file still holds the bytes it was
// decoded from is not decoded again; the file itself is still read at every load, so a file that
// has gone or changed is found at once. Large pictures (the backgrounds, the map) are loaded once a
// level and are not kept.
constexpr size_t kMostKeptPixels = 256 * 256;

// The first read of a bitmap: the headers and palette of any bitmap, and the whole of a small one.
constexpr size_t kBitmapFirstRead = 64 * 1024;

struct Decoded {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  PicturePtr picture;
};

std::unordered_map<std::string, Decoded>& Kept() {
  static std::unordered_map<std::string, Decoded> kept;
  return kept;
}

}  // namespace

PicturePtr LoadPictureFile(const FileSource& files, const std::string& path) {
  std::string ext = Extension(path);
  std::string kind = Lower(ext);
  if (kind != "bmp" && kind != "jpg" && kind != "jpeg") {
    throw GameError("Unknown picture file extension (." + ext + ")");
  }
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  if (kind == "bmp") {
    // A bitmap is read as far as its header says, in one read where the picture is small (a pose).
    std::vector<uint8_t> head = files.ReadHead(path, kBitmapFirstRead);
    if (head.size() == kBitmapFirstRead) {
      const size_t wanted = BitmapBytesWanted(head);
      if (wanted > head.size()) head = files.ReadHead(path, wanted);
      if (head.size() > wanted) head.resize(wanted);
    }
    bytes = std::make_shared<const std::vector<uint8_t>>(std::move(head));
  } else {
    bytes = files.ReadShared(path);
  }
  auto kept = Kept().find(path);
  if (kept != Kept().end() && (kept->second.bytes == bytes || *kept->second.bytes == *bytes)) {
    return kept->second.picture;
  }
  PicturePtr picture = kind == "bmp" ? DecodeBitmap(*bytes) : DecodeJpeg(*bytes);
  if (static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) <= kMostKeptPixels) {
    Kept()[path] = Decoded{std::move(bytes), picture};
  }
  return picture;
}

}  // namespace kl
