// The game window over an SDL renderer with no vsync: a present never waits for the display.
#include "platform/sdl/sdl_window.h"

#include <iostream>

#include "window_icon.h"

namespace kl {

GameWindow::GameWindow(const char* title, int left, int top, int outerWidth, int outerHeight)
    : left_(left), top_(top), outerW_(outerWidth), outerH_(outerHeight) {
  window_ = SDL_CreateWindow(title, left, top, kStandardClientWidth, kStandardClientHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    std::cerr << "kladivo: cannot create the window: " << SDL_GetError() << std::endl;
    return;
  }
  id_ = SDL_GetWindowID(window_);
  // The same coin-and-hammer the desktop's menu shows.
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(kWindowIconRgba), kWindowIconSize,
                                                             kWindowIconSize, 32, kWindowIconSize * 4,
                                                             SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    std::cerr << "kladivo: cannot draw into the window: " << SDL_GetError() << std::endl;
    return;
  }
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // Show the arrow from the start, not whatever pointer the display had before.
  if (arrow_) SDL_SetCursor(arrow_);
}

GameWindow::~GameWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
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

void GameWindow::ShowFitted() {
  SDL_ShowWindow(window_);
  FitFrame();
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

void GameWindow::Upload(const Framebuffer& fb) {
  if (!texture_ || textureW_ != fb.width || textureH_ != fb.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fb.width,
                                 fb.height);
    textureW_ = fb.width;
    textureH_ = fb.height;
    if (!texture_) return;
  }
  SDL_UpdateTexture(texture_, nullptr, fb.px.data(), fb.width * 4);
}

void GameWindow::Present() {
  if (!texture_) return;
  SDL_Rect whole{0, 0, textureW_, textureH_};
  SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
  SDL_RenderPresent(renderer_);
}

void GameWindow::SetCursor(Cursor c) {
  if (c == shown_) return;
  shown_ = c;
  SDL_Cursor* cursor = c == Cursor::crHandPoint ? hand_ : arrow_;
  if (cursor) SDL_SetCursor(cursor);
}

}  // namespace kl
