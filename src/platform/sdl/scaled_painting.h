// The scene composed at the window's scale: at 1 as the game paints it, at N with every picture
// N times enlarged by whole pixels and the label's text set in type N times larger, so that it
// is as sharp as at 1.
#pragma once

#include <map>
#include <memory>

#include "app/game.h"
#include "platform/sdl/sdl_text.h"
#include "toolkit/painting.h"

namespace kl {

class ScaledPainting {
 public:
  // Composes `part` (in the frame's pixels) of a frame that shows the scene at `scale`.
  void Paint(Game& game, Framebuffer& fb, Area part, int scale);

 private:
  struct AtScale {
    std::unique_ptr<TtfText> text;
    std::unique_ptr<Painter> painter;
  };
  std::map<int, AtScale> painters_;  // one a scale shown, made when first needed
};

}  // namespace kl
