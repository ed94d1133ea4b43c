// The icons: PNGs for the desktop's hicolor theme, the window's own copy as C++ source, and the
// Windows program's icon file (its resource).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

#include "art.h"
#include "assets.h"
#include "file_writers.h"

namespace kl::art {

// Renders the icon drawing to 8-bit RGBA bytes and uses them in two ways. WriteIcons saves one PNG
// per size in kIconSizes under a hicolor folder tree, then prints the kWindowIconSize pixels as a
// C++ array into window_icon.h. Both outputs go through WriteIfChanged, so a file that already
// matches is left alone, and the returned count covers just the files written.
std::vector<uint8_t> IconRgba(int size) {
  const Canvas k = DrawIcon(size);
  std::vector<uint8_t> rgba;
  rgba.reserve(k.px.size() * 4);
  auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (const Col& c : k.px) rgba.insert(rgba.end(), {to8(c.r), to8(c.g), to8(c.b), to8(c.a)});
  return rgba;
}

// A Windows icon file: the directory of images, then each image as a PNG (as Windows reads them
// since Vista, at every size). Sizes up to 256; 256 is written as 0 in the directory.
Bytes EncodeIco() {
  const std::vector<int> sizes(std::begin(kWindowsIconSizes), std::end(kWindowsIconSizes));
  std::vector<Bytes> images;
  for (int size : sizes) images.push_back(EncodePngRgba(size, size, IconRgba(size)));
  Bytes out;
  auto u16 = [&out](unsigned v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto u32 = [&out](size_t v) {
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  };
  u16(0);  // reserved
  u16(1);  // an icon, not a cursor
  u16(static_cast<unsigned>(sizes.size()));
  size_t offset = 6 + 16 * sizes.size();
  for (size_t i = 0; i < sizes.size(); ++i) {
    out.push_back(uint8_t(sizes[i] & 0xff));  // width, 0 meaning 256
    out.push_back(uint8_t(sizes[i] & 0xff));  // height
    out.push_back(0);                         // no palette
    out.push_back(0);                         // reserved
    u16(1);                                   // colour planes
    u16(32);                                  // bits a pixel
    u32(images[i].size());
    u32(offset);
    offset += images[i].size();
  }
  for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

int WriteIcons(const std::string& folder) {
  int changed = 0;
  changed += WriteIfChanged(folder + "/kladivo.ico", EncodeIco());
  for (int size : kIconSizes) {
    const std::string path =
        folder + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/kladivo.png";
    changed += WriteIfChanged(path, EncodePngRgba(size, size, IconRgba(size)));
  }
  std::ostringstream src;
  src << "// Drawn by make-assets --icons: the window's icon, " << kWindowIconSize << " x " << kWindowIconSize
      << " RGBA.\n#pragma once\n\n#include <cstdint>\n\nnamespace kl {\n\ninline constexpr int kWindowIconSize = "
      << kWindowIconSize << ";\ninline constexpr uint8_t kWindowIconRgba[] = {";
  const std::vector<uint8_t> rgba = IconRgba(kWindowIconSize);
  for (size_t i = 0; i < rgba.size(); ++i) src << (i % 24 == 0 ? "\n    " : " ") << int(rgba[i]) << ",";
  src << "\n};\n\n}  // namespace kl\n";
  const std::string text = src.str();
  changed += WriteIfChanged(folder + "/window_icon.h", Bytes(text.begin(), text.end()));
  return changed;
}

}  // namespace kl::art
