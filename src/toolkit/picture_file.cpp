// Reading a picture file and choosing its decoder by the name's extension.
#include <cctype>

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

}  // namespace

PicturePtr LoadPictureFile(const FileSource& files, const std::string& path) {
  std::string ext = Extension(path);
  std::string kind = Lower(ext);
  if (kind != "bmp" && kind != "jpg" && kind != "jpeg") {
    throw GameError("Unknown picture file extension (." + ext + ")");
  }
  std::vector<uint8_t> bytes = files.Read(path);
  return kind == "bmp" ? DecodeBitmap(bytes) : DecodeJpeg(bytes);
}

}  // namespace kl
