// SDL_ttf fonts and the label's text as a picture with alpha.
#include "platform/sdl/sdl_text.h"

#include <algorithm>
#include <iostream>
#include <tuple>
#include <utility>

namespace kl {

namespace {

// One flag for the whole process, handed out by reference so that the constructor can set it:
// however many sizes fail, one message appears.
bool& FontFailureSaid() {
  static bool said = false;
  return said;
}

// The game's font file, found once; a stand-in is said once on standard error.
const std::string& GameFontFile() {
  static const std::string file = [] {
    const FontChoice c = FindFont(kFontFamily);
    if (!c.note.empty()) std::cerr << "kladivo: " << c.note << std::endl;
    return c.file;
  }();
  return file;
}

}  // namespace

TtfFont::TtfFont(int pointSize) {
  // On either failure font_ stays null, and the other methods then answer 0 or null.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (!FontFailureSaid()) std::cerr << "kladivo: no text: " << TTF_GetError() << std::endl;
    FontFailureSaid() = true;
    return;
  }
  const std::string& file = GameFontFile();
  if (file.empty()) return;  // said when it was looked for
  font_ = TTF_OpenFont(file.c_str(), pointSize);
  if (!font_ && !FontFailureSaid()) {
    std::cerr << "kladivo: cannot open the font " << file << " (" << TTF_GetError() << "); text is not shown"
              << std::endl;
    FontFailureSaid() = true;
  }
}

TtfFont::~TtfFont() {
  // After TTF_Quit the font must not be closed any more, so a font outliving the library is left
  // alone.
  if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

int TtfFont::Width(const std::string& text) const {
  int w = 0, h = 0;
  if (!font_ || text.empty() || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TtfFont::LineHeight() const { return font_ ? TTF_FontLineSkip(font_) : 0; }

SDL_Surface* TtfFont::RenderSurface(const std::string& text, uint32_t argb) const {
  if (!font_ || text.empty()) return nullptr;
  // Each cast keeps the low eight bits: 0xFFC42B1C gives C4, 2B, 1C. The alpha byte of `argb` is
  // ignored.
  const SDL_Color colour{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb), 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), colour);
  if (!rendered) return nullptr;
  // Render copies the pixels as 32-bit ARGB values, so the format is fixed here. The caller frees
  // the result.
  SDL_Surface* argbSurface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  return argbSurface;
}

PicturePtr TtfText::Render(const std::string& text, uint32_t argb, int scale) {
  // Scales below 1 share the entry of scale 1; scale 2 opens 26 points. A font that failed to open
  // stays in the map and is not tried again.
  std::unique_ptr<TtfFont>& font = fonts_[std::max(scale, 1)];
  if (!font) font = std::make_unique<TtfFont>(kLabelPointSize * std::max(scale, 1));
  SDL_Surface* s = font->RenderSurface(text, argb);
  if (!s) return nullptr;
  auto picture = std::make_shared<Picture>();
  picture->width = s->w;
  picture->height = s->h;
  picture->argb.resize(static_cast<size_t>(s->w) * s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // The pitch counts bytes and may exceed four times the width, while the picture's rows are
    // packed without gaps.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    std::copy(row, row + s->w, picture->argb.begin() + static_cast<ptrdiff_t>(y) * s->w);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return picture;
}

}  // namespace kl
