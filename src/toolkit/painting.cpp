// Sprite and label drawing rules over an off-screen framebuffer.
#include "toolkit/painting.h"

#include <algorithm>

namespace kl {

void DrawSprite(Framebuffer& fb, const Sprite& s) {
  if (!s.picture || s.Width <= 0 || s.Height <= 0) return;
  const Picture& p = *s.picture;
  // Visible part: the picture, the sprite's rectangle and the window, all intersected.
  const int64_t x0 = std::max<int64_t>(s.Left, 0);
  const int64_t y0 = std::max<int64_t>(s.Top, 0);
  const int64_t x1 = std::min<int64_t>({(int64_t)s.Left + std::min(s.Width, p.width), (int64_t)fb.width});
  const int64_t y1 = std::min<int64_t>({(int64_t)s.Top + std::min(s.Height, p.height), (int64_t)fb.height});
  if (x0 >= x1 || y0 >= y1) return;
  const bool keyed = p.isBitmap && s.Transparent;
  const uint32_t key = p.KeyColour();
  for (int64_t y = y0; y < y1; ++y) {
    const uint32_t* src = &p.argb[static_cast<size_t>(y - s.Top) * p.width + (x0 - s.Left)];
    uint32_t* dst = &fb.px[static_cast<size_t>(y) * fb.width + x0];
    const int64_t n = x1 - x0;
    if (!keyed) {
      std::copy(src, src + n, dst);
    } else {
      for (int64_t i = 0; i < n; ++i)
        if (src[i] != key) dst[i] = src[i];
    }
  }
}

void DrawText(Framebuffer& fb, int32_t left, int32_t top, const Picture& t) {
  for (int y = 0; y < t.height; ++y) {
    const int64_t fy = (int64_t)top + y;
    if (fy < 0 || fy >= fb.height) continue;
    for (int x = 0; x < t.width; ++x) {
      const int64_t fx = (int64_t)left + x;
      if (fx < 0 || fx >= fb.width) continue;
      const uint32_t s = t.At(x, y);
      const uint32_t a = s >> 24;
      if (a == 0) continue;
      uint32_t& d = fb.px[static_cast<size_t>(fy) * fb.width + fx];
      auto mix = [&](int shift) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        return ((sc * a + dc * (255 - a) + 127) / 255) << shift;
      };
      d = 0xFF000000u | mix(16) | mix(8) | mix(0);
    }
  }
}

const Picture* Painter::TextPicture(const Label& label) {
  if (!text_ || label.Caption.empty()) return nullptr;
  const uint32_t colour = FontColourArgb(label.Color);
  auto key = std::make_pair(label.Caption, colour);
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    if (cache_.size() > 64) cache_.clear();
    it = cache_.emplace(key, text_->Render(label.Caption, colour)).first;
  }
  return it->second.get();
}

void Painter::Measure(Label& label) {
  const Picture* p = TextPicture(label);
  label.Width = p ? p->width : 0;
  label.Height = p ? p->height : 0;
}

void Painter::Paint(Framebuffer& fb, uint32_t background, const std::vector<SceneItem>& order) {
  std::fill(fb.px.begin(), fb.px.end(), background);
  for (const SceneItem& item : order) {
    if (item.sprite && item.sprite->Visible) DrawSprite(fb, *item.sprite);
    if (item.label && item.label->Visible) {
      if (const Picture* p = TextPicture(*item.label)) DrawText(fb, item.label->Left, item.label->Top, *p);
    }
  }
}

}  // namespace kl
