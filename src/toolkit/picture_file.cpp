// Reading a picture file and choosing its decoder by the name's extension.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "toolkit/error.h"
#include "toolkit/picture.h"

namespace kl {

std::string FullPath(const std::string& path) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(std::filesystem::path(path), ec);
  return ec ? path : abs.lexically_normal().string();
}

namespace {

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw GameError("Cannot open file \"" + FullPath(path) + "\". " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  bool failed = std::ferror(f);
  int err = errno;
  std::fclose(f);
  // A folder or an unreadable file opens on some systems and fails on the first read.
  if (failed) throw GameError("Cannot open file \"" + FullPath(path) + "\". " + std::strerror(err));
  return bytes;
}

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

PicturePtr LoadPictureFile(const std::string& path) {
  std::string ext = Extension(path);
  std::string kind = Lower(ext);
  if (kind != "bmp" && kind != "jpg" && kind != "jpeg") {
    throw GameError("Unknown picture file extension (." + ext + ")");
  }
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  return kind == "bmp" ? DecodeBitmap(bytes) : DecodeJpeg(bytes);
}

}  // namespace kl
