// Text through SDL_ttf: the label's caption and the error box's message.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>

#include "platform/os/font_files.h"
#include "toolkit/painting.h"

namespace kl {

// The text's typeface: at the place the distributions keep it, else wherever fontconfig finds it.
inline constexpr const char* kFontFamily = "DejaVu Sans";

// DejaVu Sans at 13 points (at SDL_ttf's 72 dpi) has a 16-px line, the height of the label's
// "MS Sans Serif" 16-px font.
inline constexpr int kLabelPointSize = 13;

// One open font. A font that cannot be opened is said once on standard error and renders nothing.
class TtfFont {
 public:
  explicit TtfFont(int pointSize);
  ~TtfFont();
  TtfFont(const TtfFont&) = delete;
  TtfFont& operator=(const TtfFont&) = delete;

  bool ok() const { return font_ != nullptr; }
  TTF_Font* get() const { return font_; }
  int Width(const std::string& text) const;
  int LineHeight() const;
  // Blended (anti-aliased) text with alpha, or null for empty text or no font.
  SDL_Surface* RenderSurface(const std::string& text, uint32_t argb) const;

 private:
  TTF_Font* font_ = nullptr;
};

// The label's type: kLabelPointSize, and N times that for the scene shown at scale N, each size
// opened when first asked for.
class TtfText : public TextRenderer {
 public:
  PicturePtr Render(const std::string& text, uint32_t argb, int scale) override;

 private:
  std::map<int, std::unique_ptr<TtfFont>> fonts_;
};

}  // namespace kl
