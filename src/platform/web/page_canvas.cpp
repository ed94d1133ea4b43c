// The scene's frame on the page's canvas, converted to the canvas's byte order part by part.
#include "platform/web/page_canvas.h"

#include <algorithm>

namespace kl {

PageCanvas::PageCanvas(SDL_Window* window, int32_t sceneWidth, int32_t sceneHeight, uint32_t around)
    : window_(window), sceneWidth_(sceneWidth), sceneHeight_(sceneHeight), around_(around) {}

bool PageCanvas::FollowRoom() {
  PageRoom now = PageRoomNow();
  // SDL tells the pointer in its window's units across the canvas's CSS size: the window takes
  // that size, so that a unit is a CSS pixel. SDL then sizes the canvas too, which the page
  // sizes back to the screen's pixels.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (now.unitWidth > 0 && now.unitHeight > 0 && (w != now.unitWidth || h != now.unitHeight)) {
    SDL_SetWindowSize(window_, now.unitWidth, now.unitHeight);
    now = PageRoomNow();
  }
  now.pixelWidth = std::max(now.pixelWidth, 1);
  now.pixelHeight = std::max(now.pixelHeight, 1);
  if (now == room_) return false;
  room_ = now;
  view_ = SceneView::Centred(sceneWidth_, sceneHeight_, room_.pixelWidth, room_.pixelHeight);
  rgba_.assign(static_cast<size_t>(room_.pixelWidth) * room_.pixelHeight * 4, 0);
  return true;
}

int32_t PageCanvas::SceneX(int32_t unitX) const {
  return view_.SceneX(static_cast<int32_t>(int64_t{unitX} * room_.pixelWidth / std::max(room_.unitWidth, 1)));
}

int32_t PageCanvas::SceneY(int32_t unitY) const {
  return view_.SceneY(static_cast<int32_t>(int64_t{unitY} * room_.pixelHeight / std::max(room_.unitHeight, 1)));
}

namespace {

// 0xAARRGGBB to the canvas's bytes: red, green, blue, opaque.
void Convert(const uint32_t* src, uint8_t* dst, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = src[i];
    dst[4 * i] = static_cast<uint8_t>(p >> 16);
    dst[4 * i + 1] = static_cast<uint8_t>(p >> 8);
    dst[4 * i + 2] = static_cast<uint8_t>(p);
    dst[4 * i + 3] = 0xFF;
  }
}

}  // namespace

void PageCanvas::Show(const Framebuffer& fb, const std::vector<Area>& parts) {
  const Area room{0, 0, room_.pixelWidth, room_.pixelHeight};
  const Area frame = Area{view_.left, view_.top, view_.left + fb.width, view_.top + fb.height}.Within(room);
  parts_.clear();
  bool whole = false;
  for (const Area& part : parts) {
    whole = whole || part.Covers(Whole(fb));
    const Area a =
        Area{part.x0 + view_.left, part.y0 + view_.top, part.x1 + view_.left, part.y1 + view_.top}.Within(frame);
    if (a.Empty()) continue;
    for (int y = a.y0; y < a.y1; ++y) {
      const uint32_t* src = &fb.px[static_cast<size_t>(y - view_.top) * fb.width + (a.x0 - view_.left)];
      Convert(src, &rgba_[(static_cast<size_t>(y) * room_.pixelWidth + a.x0) * 4], a.x1 - a.x0);
    }
    parts_.insert(parts_.end(), {a.x0, a.y0, a.x1, a.y1});
  }
  if (whole) {
    const uint32_t grey = around_;
    for (const Area& a : {Area{0, 0, room.x1, frame.y0}, Area{0, frame.y1, room.x1, room.y1},
                          Area{0, frame.y0, frame.x0, frame.y1}, Area{frame.x1, frame.y0, room.x1, frame.y1}}) {
      if (a.Empty()) continue;
      for (int y = a.y0; y < a.y1; ++y) {
        for (int x = a.x0; x < a.x1; ++x)
          Convert(&grey, &rgba_[(static_cast<size_t>(y) * room_.pixelWidth + x) * 4], 1);
      }
      parts_.insert(parts_.end(), {a.x0, a.y0, a.x1, a.y1});
    }
  }
  if (!parts_.empty())
    PutOnCanvas(rgba_.data(), room_.pixelWidth, room_.pixelHeight, parts_.data(), static_cast<int>(parts_.size() / 4));
}

void PageCanvas::SetCursor(Cursor c) {
  if (c == shown_) return;
  shown_ = c;
  ShowHandPointer(c == Cursor::crHandPoint);
}

}  // namespace kl
