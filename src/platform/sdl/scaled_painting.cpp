// Composing the enlarged scene.
#include "platform/sdl/scaled_painting.h"

namespace kl {

void ScaledPainting::Paint(Game& game, Framebuffer& fb, Area part, int scale) {
  if (scale <= 1) {
    game.Paint(fb, part);
    return;
  }
  // The first use of a scale inserts an empty entry; its text is made before the painter, which is
  // handed a bare pointer to it.
  AtScale& at = painters_[scale];
  if (!at.painter) {
    at.text = std::make_unique<TtfText>(kLabelPointSize * scale);
    at.painter = std::make_unique<Painter>(at.text.get());
  }
  game.Paint(fb, part, *at.painter, scale);
}

}  // namespace kl
