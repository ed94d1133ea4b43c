// The game window over its own surface: a frame goes to the display as the few rectangles that
// changed, already in the display's pixel format, so showing it costs the X server little.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/common/scale_choice.h"
#include "platform/os/display_connection.h"
#include "window_icon.h"

namespace kl {

// A window's frame in the window's own pixels where they are denser than its units (a Wayland
// output at scale 2): SDL's window surface has only as many pixels as units there, and the
// compositor would enlarge it. The frame goes instead into a surface of the window's pixels,
// and from there through a texture of the same size to the window.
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

DenseCanvas::DenseCanvas(SDL_Window* window) { renderer_ = SDL_CreateRenderer(window, -1, 0); }

DenseCanvas::~DenseCanvas() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void DenseCanvas::PixelSize(int& w, int& h) const {
  w = h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

SDL_Surface* DenseCanvas::Surface() {
  int w = 0, h = 0;
  PixelSize(w, h);
  if (w <= 0 || h <= 0) return nullptr;
  if (surface_ && surface_->w == w && surface_->h == h && texture_) return surface_;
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
    const auto* px =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(a.y0) * surface_->pitch + a.x0 * 4;
    SDL_UpdateTexture(texture_, &r, px, surface_->pitch);
  }
  // Pixel for pixel: the texture is as large as the window's pixels.
  if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

ScaleAsked GameWindow::DesktopScale(int flag) {
  ScaleAsked a;
  a.flag = flag;
  if (const char* g = std::getenv("GDK_SCALE")) a.gdkScale = g;
  const char* driver = SDL_GetCurrentVideoDriver();
  a.xResources = DesktopResources(driver ? driver : "");
  a.monitorDpi = MonitorDpi();
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) == 0) {
    a.screenWidth = r.w;
    a.screenHeight = r.h;
  }
  return a;
}

void GameWindow::FollowOutputScale(ScaleAsked asked, const WindowShape& shape) {
  const int density = Density();
  asked.waylandScale = density;
  asked.screenWidth *= density;
  asked.screenHeight *= density;
  const ScaleChoice choice = ChooseScale(asked, shape);
  if (!choice.note.empty()) std::cerr << "kladivo: " << choice.note << std::endl;
  SetScale(choice.scale);
}

GameWindow::GameWindow(const char* title, int left, int top, int outerWidth, int outerHeight, int scale)
    : left_(left), top_(top), outerW_(outerWidth), outerH_(outerHeight), scale_(std::clamp(scale, 1, kMaxScale)) {
  SDL_Rect screen{};
  if (scale_ > 1 && SDL_GetDisplayUsableBounds(0, &screen) == 0) {
    // The enlarged window starts where the designed one does, moved back as far as it must to fit.
    left_ = PlaceWithin(left_, scale_ * kStandardClientWidth + (outerW_ - kStandardClientWidth), screen.x, screen.w);
    top_ = PlaceWithin(top_, scale_ * kStandardClientHeight + (outerH_ - kStandardClientHeight), screen.y, screen.h);
  }
  // On Wayland the window asks for the output's own pixels: at an output scale of 2 its units
  // are twice as many pixels, which the dense canvas fills.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool wayland = driver && SDL_strcmp(driver, "wayland") == 0;
  window_ = SDL_CreateWindow(title, left_, top_, scale_ * kStandardClientWidth, scale_ * kStandardClientHeight,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (wayland ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
  if (!window_) {
    std::cerr << "kladivo: cannot create the window: " << SDL_GetError() << std::endl;
    return;
  }
  id_ = SDL_GetWindowID(window_);
  // The same coin-and-hammer the desktop's menu shows.
  if (SDL_Surface* icon =
          SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize,
                                             32, kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  if (wayland) canvas_ = std::make_unique<DenseCanvas>(window_);
  surfaceOk_ = canvas_ ? canvas_->ok() : SDL_GetWindowSurface(window_) != nullptr;
  if (!surfaceOk_) {
    std::cerr << "kladivo: cannot draw into the window: " << SDL_GetError() << std::endl;
    return;
  }
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // Show the arrow from the start, not whatever pointer the display had before.
  if (arrow_) SDL_SetCursor(arrow_);
}

GameWindow::~GameWindow() {
  canvas_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (hand_) SDL_FreeCursor(hand_);
}

int GameWindow::ClientWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int GameWindow::ClientHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

void GameWindow::PixelSize(int& w, int& h) const {
  if (canvas_) {
    canvas_->PixelSize(w, h);
  } else {
    SDL_GetWindowSize(window_, &w, &h);
  }
}

int GameWindow::Density() const {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  PixelSize(pw, ph);
  return w > 0 && pw >= w ? pw / w : 1;
}

void GameWindow::SetScale(int scale) {
  scale_ = std::clamp(scale, 1, kMaxScale);
  if (!Fullscreen()) SetClientSize(scale_ * kStandardClientWidth, scale_ * kStandardClientHeight);
}

SceneView GameWindow::View() const {
  int pw = 0, ph = 0;
  PixelSize(pw, ph);
  if (Fullscreen()) return SceneView::Centred(kStandardClientWidth, kStandardClientHeight, pw, ph, Density());
  return SceneView::Windowed(scale_, pw, ph, Density());
}

bool GameWindow::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void GameWindow::ToggleFullscreen() {
  // SDL keeps the window's size and place while fullscreen, and gives them back.
  SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::SetClientSize(int pixelWidth, int pixelHeight) {
  const int d = Density();
  SDL_SetWindowSize(window_, (pixelWidth + d - 1) / d, (pixelHeight + d - 1) / d);
}

int GameWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void GameWindow::ShowFitted() {
  SDL_ShowWindow(window_);
  FitFrame();
}

bool GameWindow::BordersKnown() const {
  int t = 0, l = 0, b = 0, r = 0;
  return SDL_GetWindowBordersSize(window_, &t, &l, &b, &r) == 0 && (t | l | b | r) != 0;
}

bool GameWindow::FitFrame() {
  if (fitted_) return true;
  int t = 0, l = 0, b = 0, r = 0;
  // The frame belongs to the window manager, which tells its borders once the window is mapped.
  if (SDL_GetWindowBordersSize(window_, &t, &l, &b, &r) == 0 && (t | l | b | r) != 0) {
    // Enlarged, the client area is the designed one's N times whatever frame surrounds it.
    if (scale_ == 1) SDL_SetWindowSize(window_, outerW_ - l - r, outerH_ - t - b);
    SDL_SetWindowPosition(window_, left_ + l, top_ + t);
    fitted_ = true;
  }
  return fitted_;
}

void GameWindow::RestoreOuterSize() {
  if (Fullscreen()) return;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
  int t = 0, l = 0, b = 0, r = 0;
  if (scale_ > 1 || Density() > 1) {
    SetClientSize(scale_ * kStandardClientWidth, scale_ * kStandardClientHeight);
  } else if (SDL_GetWindowBordersSize(window_, &t, &l, &b, &r) == 0 && (t | l | b | r) != 0) {
    SDL_SetWindowSize(window_, outerW_ - l - r, outerH_ - t - b);
  } else {
    SDL_SetWindowSize(window_, kStandardClientWidth, kStandardClientHeight);
  }
}

std::vector<Area> GameWindow::Write(const Framebuffer& fb, const std::vector<Area>& parts, const SceneView& view,
                                    uint32_t around) {
  std::vector<Area> written;
  // The surface follows the window's size; after a resize SDL makes a new one.
  SDL_Surface* s = canvas_ ? canvas_->Surface() : SDL_GetWindowSurface(window_);
  if (!s) return written;
  const Area room{0, 0, s->w, s->h};
  Area frame = Area{view.left, view.top, view.left + fb.width, view.top + fb.height}.Within(room);
  if (frame.Empty()) frame = {};
  const Uint32 format = s->format->format;
  const int bytes = s->format->BytesPerPixel;
  // Our 0xAARRGGBB pixels are the display's own where it keeps 32-bit RGB: a plain copy.
  const bool same = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  bool whole = false;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (const Area& part : parts) {
    whole = whole || part.Covers(Whole(fb));
    const Area a = Area{part.x0 + view.left, part.y0 + view.top, part.x1 + view.left, part.y1 + view.top}.Within(frame);
    if (a.Empty()) continue;
    const uint32_t* src = &fb.px[static_cast<size_t>(a.y0 - view.top) * fb.width + (a.x0 - view.left)];
    auto* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(a.y0) * s->pitch + a.x0 * bytes;
    const int w = a.x1 - a.x0, h = a.y1 - a.y0;
    if (same) {
      for (int y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * s->pitch, src + static_cast<size_t>(y) * fb.width, w * 4u);
    } else {
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, src, fb.width * 4, format, dst, s->pitch);
    }
    written.push_back(a);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (whole && !frame.Covers(room)) {
    const Uint32 colour = SDL_MapRGB(s->format, Uint8(around >> 16), Uint8(around >> 8), Uint8(around));
    for (const Area& a : {Area{0, 0, room.x1, frame.y0}, Area{0, frame.y1, room.x1, room.y1},
                          Area{0, frame.y0, frame.x0, frame.y1}, Area{frame.x1, frame.y0, room.x1, frame.y1}}) {
      if (a.Empty()) continue;
      const SDL_Rect r{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
      SDL_FillRect(s, &r, colour);
      written.push_back(a);
    }
  }
  return written;
}

bool GameWindow::Present(const std::vector<Area>& parts) {
  if (parts.empty()) return true;
  if (canvas_) return canvas_->Present(parts);
  rects_.clear();
  for (const Area& a : parts) rects_.push_back(SDL_Rect{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
  return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
}

void GameWindow::SetCursor(Cursor c) {
  if (c == shown_) return;
  shown_ = c;
  SDL_Cursor* cursor = c == Cursor::crHandPoint ? hand_ : arrow_;
  if (cursor) SDL_SetCursor(cursor);
}

}  // namespace kl
