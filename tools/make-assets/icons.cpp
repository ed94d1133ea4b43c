// The icons: PNGs for the desktop's hicolor theme, and the window's own copy as C++ source.
#include <algorithm>
#include <cmath>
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

int WriteIcons(const std::string& folder) {
  int changed = 0;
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
  // A new line starts every 24 values, which is six pixels of four bytes. Without the int cast the
  // stream would print each uint8_t as a character.
  for (size_t i = 0; i < rgba.size(); ++i) src << (i % 24 == 0 ? "\n    " : " ") << int(rgba[i]) << ",";
  src << "\n};\n\n}  // namespace kl\n";
  const std::string text = src.str();
  changed += WriteIfChanged(folder + "/window_icon.h", Bytes(text.begin(), text.end()));
  return changed;
}

}  // namespace kl::art
