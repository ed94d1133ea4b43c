// The text label: a caption drawn in its font colour with no background.
#pragma once

#include <cstdint>
#include <string>

namespace kl {

enum class FontColour { clWindowText, clWhite, clBlack };

inline const char* FontColourName(FontColour c) {
  switch (c) {
    case FontColour::clWhite:
      return "clWhite";
    case FontColour::clBlack:
      return "clBlack";
    default:
      return "clWindowText";
  }
}

inline uint32_t FontColourArgb(FontColour c) { return c == FontColour::clWhite ? 0xFFFFFFFFu : 0xFF000000u; }

struct Label {
  std::string name;
  std::string Caption;
  int32_t Left = 0;
  int32_t Top = 0;
  FontColour Color = FontColour::clWindowText;
  bool Visible = true;
  bool Enabled = true;
  // The label's size follows its text; the platform's font measures it (see TextRenderer).
  int32_t Width = 0;
  int32_t Height = 0;
};

}  // namespace kl
