// Composing the window's client area: background colour, then sprites and the label in drawing order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/label.h"
#include "toolkit/picture.h"
#include "toolkit/sprite.h"

namespace kl {

struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> px;  // 0xAARRGGBB, row-major

  void Resize(int w, int h) {
    width = w;
    height = h;
    px.assign(static_cast<size_t>(w) * h, 0xFF000000u);
  }
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// Turns a label's text into a picture with alpha (the platform's font does it in the game).
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  virtual PicturePtr Render(const std::string& text, uint32_t argb) = 0;
};

// One entry of the drawing order: a sprite or the label.
struct SceneItem {
  Sprite* sprite = nullptr;
  Label* label = nullptr;
};

// Natural-size drawing from the rectangle's top-left corner, clipped to the rectangle and the
// window; a bitmap in a transparent sprite drops every pixel of its bottom-left pixel's colour.
void DrawSprite(Framebuffer& fb, const Sprite& s);
// Text only, blended over what lies beneath, no background.
void DrawText(Framebuffer& fb, int32_t left, int32_t top, const Picture& text);

class Painter {
 public:
  explicit Painter(TextRenderer* text) : text_(text) {}
  void Paint(Framebuffer& fb, uint32_t background, const std::vector<SceneItem>& order);
  // The label's size for its caption (what it covers for the mouse).
  void Measure(Label& label);

 private:
  const Picture* TextPicture(const Label& label);
  TextRenderer* text_;
  std::map<std::pair<std::string, uint32_t>, PicturePtr> cache_;
};

}  // namespace kl
