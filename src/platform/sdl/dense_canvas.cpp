// The frame through a texture of the window's pixels.
#include "platform/sdl/dense_canvas.h"

namespace kl {

// Index -1 takes the first render driver that supports the flags, here none; on failure the
// pointer stays null and ok() is false.
DenseCanvas::DenseCanvas(SDL_Window* window) { renderer_ = SDL_CreateRenderer(window, -1, 0); }

DenseCanvas::~DenseCanvas() {
  // The texture goes before its renderer, since destroying a renderer also frees the textures made
  // from it.
  if (texture_) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void DenseCanvas::PixelSize(int& w, int& h) const {
  // Without a renderer both stay 0, which Surface() answers with null.
  w = h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

SDL_Surface* DenseCanvas::Surface() {
  int w = 0, h = 0;
  PixelSize(w, h);
  if (w <= 0 || h <= 0) return nullptr;
  if (surface_ && surface_->w == w && surface_->h == h && texture_) return surface_;
  // Both are replaced together so their sizes match; if either creation fails, its null pointer
  // makes the next call try again.
  if (texture_) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!surface_ || !texture_) return nullptr;
  return surface_;
}

bool DenseCanvas::Present(const std::vector<Area>& parts) {
  if (!surface_ || !texture_) return false;
  for (const Area& a : parts) {
    const SDL_Rect r{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
    // Pitch is bytes per row and a pixel takes 4 bytes: with pitch 3200, x0 = 10 and y0 = 2 start
    // at byte 6440.
    const auto* px =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(a.y0) * surface_->pitch + a.x0 * 4;
    SDL_UpdateTexture(texture_, &r, px, surface_->pitch);
  }
  // Pixel for pixel: the texture is as large as the window's pixels.
  if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace kl
