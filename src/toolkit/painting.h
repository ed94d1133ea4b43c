// Composing the window's client area: background colour, then sprites and the label in drawing order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/label.h"
#include "toolkit/picture.h"
#include "toolkit/pixel_memory.h"
#include "toolkit/sprite.h"

namespace kl {

struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> px;  // 0xAARRGGBB, row-major

  void Resize(int w, int h) {
    width = w;
    height = h;
    AssignPixels(px, static_cast<size_t>(w) * h, 0xFF000000u);
  }
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// Turns a label's text into a picture with alpha (the platform's font does it in the game), in
// type `scale` times the label's own size for a scene shown `scale` times enlarged.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  virtual PicturePtr Render(const std::string& text, uint32_t argb, int scale) = 0;
};

// One entry of the drawing order: a sprite or the label, to be read.
struct SceneItem {
  const Sprite* sprite = nullptr;
  const Label* label = nullptr;
};

// A part of the frame, from (x0, y0) up to but not including (x1, y1).
struct Area {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  int64_t Size() const { return Empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
  Area Within(const Area& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool Covers(const Area& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
  bool operator==(const Area&) const = default;
};

inline Area Whole(const Framebuffer& fb) { return {0, 0, fb.width, fb.height}; }

// The part of a frame of the given size that a sprite's picture falls on, whether or not it is
// visible (empty when it has nothing to draw).
Area DrawnArea(const Sprite& s, int32_t width, int32_t height);
// True when the sprite draws every pixel of its area (no colour key).
bool DrawsOpaque(const Sprite& s);
// The first item of the order that shows at all in a frame of the given size: the last visible
// opaque sprite that covers the whole frame (the map, the end picture), else the first item.
// Nothing before it needs composing, and neither does the background colour.
size_t FirstShown(const std::vector<SceneItem>& order, int32_t width, int32_t height);

// Natural-size drawing from the rectangle's top-left corner, clipped to the rectangle, the
// window and `clip`; a bitmap in a transparent sprite drops every pixel of its bottom-left
// pixel's colour. At `scale` N the frame is the scene N times enlarged (its size at scale 1
// rounded up: ScaledSceneSize), each picture's pixel an N x N block; `clip` is in the frame's pixels.
void DrawSprite(Framebuffer& fb, const Sprite& s, Area clip, int scale = 1);
inline void DrawSprite(Framebuffer& fb, const Sprite& s) { DrawSprite(fb, s, Whole(fb)); }
// The scene's size at scale 1 that a frame of `pixels` at `scale` shows.
inline int32_t SceneSizeOf(int32_t pixels, int scale) { return (pixels + scale - 1) / scale; }
// Text only, blended over what lies beneath, no background.
void DrawText(Framebuffer& fb, int32_t left, int32_t top, const Picture& text, Area clip);
inline void DrawText(Framebuffer& fb, int32_t left, int32_t top, const Picture& text) {
  DrawText(fb, left, top, text, Whole(fb));
}

class Painter {
 public:
  explicit Painter(TextRenderer* text) : text_(text) {}
  // Composes the part `clip` of the frame: the background colour where nothing opaque lies
  // over it, then what shows of the scene in drawing order. At `scale` N the frame is the scene
  // N times enlarged: pictures by whole pixels, the label's text in N times larger type from
  // this painter's renderer, kept within the label's area.
  void Paint(Framebuffer& fb, uint32_t background, const std::vector<SceneItem>& order, Area clip, int scale = 1);
  void Paint(Framebuffer& fb, uint32_t background, const std::vector<SceneItem>& order) {
    Paint(fb, background, order, Whole(fb));
  }
  // The label's size for its caption (what it covers for the mouse).
  void Measure(Label& label);

 private:
  const Picture* TextPicture(const Label& label, int scale);
  TextRenderer* text_;
  std::map<std::tuple<std::string, uint32_t, int>, PicturePtr> cache_;
};

}  // namespace kl
