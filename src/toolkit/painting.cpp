// Sprite and label drawing rules over an off-screen framebuffer.
#include "toolkit/painting.h"

#include <algorithm>

namespace kl {

// The picture is never stretched: each side is the smaller of the sprite's size and the picture's,
// cut to the window. With Left -10, Width 50, a picture 40 wide and a window 100 wide, x runs from
// 0 up to but not including 30. No picture, or no overlap, gives an empty area.
Area DrawnArea(const Sprite& s, int32_t width, int32_t height) {
  if (!s.picture || s.Width <= 0 || s.Height <= 0) return {};
  const Picture& p = *s.picture;
  // The picture, the sprite's rectangle and the window, all intersected.
  const int64_t x0 = std::max<int64_t>(s.Left, 0);
  const int64_t y0 = std::max<int64_t>(s.Top, 0);
  // Summed in 64 bits so that a sprite placed near the int32_t limit cannot wrap round into view.
  const int64_t x1 = std::min<int64_t>((int64_t)s.Left + std::min(s.Width, p.width), width);
  const int64_t y1 = std::min<int64_t>((int64_t)s.Top + std::min(s.Height, p.height), height);
  if (x0 >= x1 || y0 >= y1) return {};
  return {(int32_t)x0, (int32_t)y0, (int32_t)x1, (int32_t)y1};
}

bool DrawsOpaque(const Sprite& s) { return s.picture && !(s.picture->isBitmap && s.Transparent); }

// Searches from the top down for an opaque sprite that fills the frame, since nothing beneath it
// can show. The 0 returned when none is found looks the same as item 0 filling the frame, so the
// caller must test the item itself.
size_t FirstShown(const std::vector<SceneItem>& order, int32_t width, int32_t height) {
  const Area frame{0, 0, width, height};
  for (size_t n = order.size(); n-- > 0;) {
    const Sprite* s = order[n].sprite;
    if (s && s->Visible && DrawsOpaque(*s) && DrawnArea(*s, width, height).Covers(frame)) return n;
  }
  return 0;
}

namespace {

// The products are not checked for overflow; callers pass areas already cut to the scene's size.
Area Enlarged(const Area& a, int scale) { return {a.x0 * scale, a.y0 * scale, a.x1 * scale, a.y1 * scale}; }

// The label's measured area within a frame of this size.
Area LabelArea(const Label& l, int32_t width, int32_t height) {
  return Area{l.Left, l.Top, int32_t(std::min<int64_t>(int64_t(l.Left) + l.Width, width)),
              int32_t(std::min<int64_t>(int64_t(l.Top) + l.Height, height))}
      .Within({0, 0, width, height});
}

// A picture's pixels as N x N blocks: each row of blocks is drawn once and copied, where the
// sprite covers what lies beneath.
void DrawSpriteScaled(Framebuffer& fb, const Sprite& s, Area clip, int scale) {
  const int32_t w = SceneSizeOf(fb.width, scale), h = SceneSizeOf(fb.height, scale);
  // Cut again after enlarging, because the clip is in framebuffer pixels and its edges may fall
  // inside a block.
  const Area a = Enlarged(DrawnArea(s, w, h), scale).Within(Whole(fb)).Within(clip);
  if (a.Empty()) return;
  const Picture& p = *s.picture;
  const bool keyed = p.isBitmap && s.Transparent;
  const uint32_t key = p.KeyColour();
  const size_t n = static_cast<size_t>(a.x1 - a.x0);
  for (int32_t y = a.y0; y < a.y1; ++y) {
    uint32_t* dst = &fb.px[static_cast<size_t>(y) * fb.width + a.x0];
    // The first row has no drawn row above it to copy, and a keyed row's neighbour also holds what
    // lies beneath. At scale 3 from y 4, row 4 is sampled, row 5 copied, and row 6 sampled from
    // the next scene row.
    if (!keyed && y > a.y0 && y % scale != 0) {
      std::copy(dst - fb.width, dst - fb.width + n, dst);
      continue;
    }
    const uint32_t* src = &p.argb[static_cast<size_t>(y / scale - s.Top) * p.width];
    for (int32_t x = a.x0; x < a.x1;) {
      // The first and last blocks may be partial: at scale 3, x 7 gives end 9, so two pixels take
      // scene column 2.
      const int32_t end = std::min((x / scale + 1) * scale, a.x1);
      const uint32_t v = src[x / scale - s.Left];
      if (!keyed || v != key) std::fill(dst + (x - a.x0), dst + (end - a.x0), v);
      x = end;
    }
  }
}

}  // namespace

void DrawSprite(Framebuffer& fb, const Sprite& s, Area clip, int scale) {
  if (scale > 1) {
    DrawSpriteScaled(fb, s, clip, scale);
    return;
  }
  const Area a = DrawnArea(s, fb.width, fb.height).Within(clip);
  if (a.Empty()) return;
  const Picture& p = *s.picture;
  const bool keyed = p.isBitmap && s.Transparent;
  const uint32_t key = p.KeyColour();
  const int64_t n = a.x1 - a.x0;
  for (int64_t y = a.y0; y < a.y1; ++y) {
    // A sprite hanging off the left edge starts inside its picture: Left -10 with a.x0 0 reads
    // from column 10.
    const uint32_t* src = &p.argb[static_cast<size_t>(y - s.Top) * p.width + (a.x0 - s.Left)];
    uint32_t* dst = &fb.px[static_cast<size_t>(y) * fb.width + a.x0];
    if (!keyed) {
      std::copy(src, src + n, dst);
    } else {
      for (int64_t i = 0; i < n; ++i)
        if (src[i] != key) dst[i] = src[i];
    }
  }
}

void DrawText(Framebuffer& fb, int32_t left, int32_t top, const Picture& t, Area clip) {
  const Area a = Area{0, 0, fb.width, fb.height}.Within(clip);
  for (int y = 0; y < t.height; ++y) {
    const int64_t fy = (int64_t)top + y;
    if (fy < a.y0 || fy >= a.y1) continue;
    for (int x = 0; x < t.width; ++x) {
      const int64_t fx = (int64_t)left + x;
      if (fx < a.x0 || fx >= a.x1) continue;
      const uint32_t s = t.At(x, y);
      const uint32_t alpha = s >> 24;
      if (alpha == 0) continue;
      uint32_t& d = fb.px[static_cast<size_t>(fy) * fb.width + fx];
      auto mix = [&](int shift) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // Adding 127 rounds to the nearest value: 255 over 100 at alpha 128 gives 45467 / 255 =
        // 178. Alpha 255 gives the text's colour exactly.
        return ((sc * alpha + dc * (255 - alpha) + 127) / 255) << shift;
      };
      d = 0xFF000000u | mix(16) | mix(8) | mix(0);
    }
  }
}

namespace {

// Does no clipping of its own, so the area must already lie within the framebuffer.
void Fill(Framebuffer& fb, Area a, uint32_t colour) {
  if (a.Empty()) return;
  for (int32_t y = a.y0; y < a.y1; ++y) {
    uint32_t* row = &fb.px[static_cast<size_t>(y) * fb.width];
    std::fill(row + a.x0, row + a.x1, colour);
  }
}

}  // namespace

// The cache owns the returned picture, and a later call may empty the cache, so use the pointer
// before asking for another text.
const Picture* Painter::TextPicture(const Label& label, int scale) {
  if (!text_ || label.Caption.empty()) return nullptr;
  const uint32_t colour = FontColourArgb(label.Color);
  auto key = std::make_tuple(label.Caption, colour, scale);
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    // Emptied before the new entry goes in, so the picture about to be returned survives.
    if (cache_.size() > 64) cache_.clear();
    it = cache_.emplace(key, text_->Render(label.Caption, colour, scale)).first;
  }
  return it->second.get();
}

// Measured at scale 1, so the size is in scene units. Painting at a larger scale clips to it, so a
// label must be measured first or its text is cut away.
void Painter::Measure(Label& label) {
  const Picture* p = TextPicture(label, 1);
  label.Width = p ? p->width : 0;
  label.Height = p ? p->height : 0;
}

void Painter::Paint(Framebuffer& fb, uint32_t background, const std::vector<SceneItem>& order, Area clip, int scale) {
  clip = clip.Within(Whole(fb));
  if (clip.Empty()) return;
  scale = std::max(scale, 1);
  const int32_t w = SceneSizeOf(fb.width, scale), h = SceneSizeOf(fb.height, scale);
  const size_t first = FirstShown(order, w, h);
  // The background colour only where the first thing drawn leaves the frame uncovered: on a
  // level that is the strip right of and below the background picture.
  const Sprite* base = first < order.size() ? order[first].sprite : nullptr;
  // Item 0 may cover only part of the frame and still spare that part the fill. A hidden or keyed
  // sprite does not count, as old pixels would show through it.
  const Area covered =
      base && base->Visible && DrawsOpaque(*base) ? Enlarged(DrawnArea(*base, w, h), scale).Within(Whole(fb)) : Area{};
  if (covered.Empty()) {
    Fill(fb, clip, background);
  } else {
    const Area c = covered.Within(clip);
    if (c.Empty()) {
      Fill(fb, clip, background);
    } else {
      // Top and bottom strips span the clip, and the side strips only the rows between, so no
      // pixel is filled twice. For an 800 x 600 clip covered to 640 x 480, only the bottom and
      // right strips are not empty.
      Fill(fb, {clip.x0, clip.y0, clip.x1, c.y0}, background);
      Fill(fb, {clip.x0, c.y1, clip.x1, clip.y1}, background);
      Fill(fb, {clip.x0, c.y0, c.x0, c.y1}, background);
      Fill(fb, {c.x1, c.y0, clip.x1, c.y1}, background);
    }
  }
  for (size_t n = first; n < order.size(); ++n) {
    const SceneItem& item = order[n];
    if (item.sprite && item.sprite->Visible) DrawSprite(fb, *item.sprite, clip, scale);
    if (!item.label || !item.label->Visible) continue;
    const Label& l = *item.label;
    const Picture* p = TextPicture(l, scale);
    if (!p) continue;
    if (scale == 1) {
      DrawText(fb, l.Left, l.Top, *p, clip);
    } else if (l.Left > -(1 << 24) && l.Top > -(1 << 24)) {
      // Larger type is not exactly N times as wide: it stays within the label's area, as the
      // mouse and the repainting know it. (A label so far up or left that its enlarged place
      // would overflow shows nothing anyway.)
      DrawText(fb, l.Left * scale, l.Top * scale, *p, clip.Within(Enlarged(LabelArea(l, w, h), scale)));
    }
  }
}

}  // namespace kl
