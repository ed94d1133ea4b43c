// The game window over its own surface: a frame goes to the display as the few rectangles that
// changed, already in the display's pixel format, so showing it costs the X server little.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "platform/sdl/sdl_video_start.h"
#include "window_icon.h"

namespace kl {

GameWindow::GameWindow(const char* title, int left, int top, int outerWidth, int outerHeight)
    : left_(left), top_(top), outerW_(outerWidth), outerH_(outerHeight) {
  window_ = SDL_CreateWindow(title, left, top, kStandardClientWidth, kStandardClientHeight,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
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
  surfaceOk_ = SDL_GetWindowSurface(window_) != nullptr;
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
    SDL_SetWindowSize(window_, outerW_ - l - r, outerH_ - t - b);
    SDL_SetWindowPosition(window_, left_ + l, top_ + t);
    fitted_ = true;
  }
  return fitted_;
}

void GameWindow::RestoreOuterSize() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
  int t = 0, l = 0, b = 0, r = 0;
  if (SDL_GetWindowBordersSize(window_, &t, &l, &b, &r) == 0 && (t | l | b | r) != 0) {
    SDL_SetWindowSize(window_, outerW_ - l - r, outerH_ - t - b);
  } else {
    SDL_SetWindowSize(window_, kStandardClientWidth, kStandardClientHeight);
  }
}

bool GameWindow::PresentsFromAnyThread() const {
  // SDL draws the surface through a renderer (not to be touched from two threads) unless told
  // otherwise; main.cpp tells it, and the player's environment could say else.
  const char* accel = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  const bool ownSurface =
      accel && (accel[0] == '0' || SDL_strcasecmp(accel, "false") == 0 || SDL_strcasecmp(accel, "software") == 0);
  const char* driver = SDL_GetCurrentVideoDriver();
  return ownSurface && driver && SDL_strcmp(driver, "x11") == 0 && XlibThreadSafe();
}

std::vector<Area> GameWindow::Write(const Framebuffer& fb, const std::vector<Area>& parts) {
  std::vector<Area> written;
  // The surface follows the window's size; after a resize SDL makes a new one.
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return written;
  const Area room{0, 0, std::min(s->w, fb.width), std::min(s->h, fb.height)};
  const Uint32 format = s->format->format;
  // Our 0xAARRGGBB pixels are the display's own where it keeps 32-bit RGB: a plain copy.
  const bool same = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (const Area& part : parts) {
    const Area a = part.Within(room);
    if (a.Empty()) continue;
    const uint32_t* src = &fb.px[static_cast<size_t>(a.y0) * fb.width + a.x0];
    auto* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(a.y0) * s->pitch + a.x0 * 4;
    const int w = a.x1 - a.x0, h = a.y1 - a.y0;
    if (same) {
      for (int y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * s->pitch, src + static_cast<size_t>(y) * fb.width, w * 4u);
    } else {
      dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(a.y0) * s->pitch + a.x0 * s->format->BytesPerPixel;
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, src, fb.width * 4, format, dst, s->pitch);
    }
    written.push_back(a);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return written;
}

bool GameWindow::Present(const std::vector<Area>& parts) {
  if (parts.empty()) return true;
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
