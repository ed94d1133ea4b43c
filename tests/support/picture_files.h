// Small picture files made on the fly for tests, in a scratch folder.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_writers.h"
#include "support/unique_tag.h"

namespace kl::test {

// Pictures encoded by the generator's own writers (24-bit BMP, baseline JPEG).
inline std::vector<art::Rgb8> ToRgb(const std::vector<uint32_t>& argb) {
  std::vector<art::Rgb8> rgb;
  for (uint32_t c : argb) rgb.push_back({uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  return rgb;
}
inline std::vector<uint8_t> BitmapBytes(int w, int h, const std::vector<uint32_t>& argb) {
  return art::EncodeBmp(w, h, ToRgb(argb));
}
inline std::vector<uint8_t> JpegBytes(int w, int h, const std::vector<uint32_t>& argb) {
  return art::EncodeJpeg(w, h, ToRgb(argb), 95);
}

// A scratch folder of its own that the test removes again, under a name no other process has.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    // create_directory says whether this call made it: a name taken meanwhile is tried anew.
    do {
      path = std::filesystem::temp_directory_path() / ("kladivo-test-" + UniqueTag());
    } while (!std::filesystem::create_directory(path));
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    auto p = path / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return p.string();
  }
};

inline std::vector<uint32_t> Solid(int w, int h, uint32_t c) {
  return std::vector<uint32_t>(static_cast<size_t>(w) * h, c);
}

}  // namespace kl::test
