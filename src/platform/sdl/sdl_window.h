// The game window: its resizable frame fitted to 1217 x 620, the composed frame shown through a streaming
// texture, and the pointer's shape.
#pragma once

#include <SDL.h>

#include "toolkit/painting.h"
#include "toolkit/sprite.h"

namespace kl {

class GameWindow {
 public:
  // Where a standard frame leaves no reading of its borders: 8-px sides and bottom, 31-px title bar.
  static constexpr int kStandardClientWidth = 1201;
  static constexpr int kStandardClientHeight = 581;

  // Creates the window hidden; `left`, `top` and the sizes are the outer frame's.
  GameWindow(const char* title, int left, int top, int outerWidth, int outerHeight);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  bool ok() const { return window_ && renderer_; }
  SDL_Window* window() const { return window_; }
  Uint32 Id() const { return id_; }
  int ClientWidth() const;
  int ClientHeight() const;

  // Shows the window, then sizes its client area so that the frame the window manager draws
  // comes to the outer size, where the window manager tells its border sizes.
  void ShowFitted();
  // Some window managers tell their borders only a little after the window is mapped: the loop
  // asks again for a short while. Returns true once there is nothing more to do.
  bool FitFrame();
  // The frame is resizable, and nothing inside follows its size: the scene stays at the top left
  // and the rest shows the window's grey. This puts the outer size back to the one it was made
  // with (the level set-up does so at every click on the map).
  void RestoreOuterSize();
  // Uploads the composed frame and presents it.
  void Upload(const Framebuffer& fb);
  void Present();
  void SetCursor(Cursor c);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  Uint32 id_ = 0;
  int left_, top_, outerW_, outerH_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  Cursor shown_ = Cursor::crDefault;
  bool fitted_ = false;
};

}  // namespace kl
