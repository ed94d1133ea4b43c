// A window's frame in the window's own pixels where they are denser than its units (a Wayland
// output at scale 2): SDL's window surface has only as many pixels as units there, and the
// compositor would enlarge it. The frame goes instead into a surface of the window's pixels,
// and from there through a texture of the same size to the window.
#pragma once

#include <SDL.h>

#include <vector>

#include "toolkit/painting.h"

namespace kl {

class DenseCanvas {
 public:
  explicit DenseCanvas(SDL_Window* window);
  ~DenseCanvas();
  DenseCanvas(const DenseCanvas&) = delete;
  DenseCanvas& operator=(const DenseCanvas&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  // The window's size in pixels.
  void PixelSize(int& w, int& h) const;
  // The surface to write the frame into, of the window's pixel size (made anew, and blank, when
  // that size changes); null when SDL cannot make it.
  SDL_Surface* Surface();
  // Sends those parts of the surface to the window.
  bool Present(const std::vector<Area>& parts);

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* surface_ = nullptr;
};

}  // namespace kl
