// The game window: its resizable frame fitted to 1217 x 620, the composed frame shown through the
// window's own surface (in the display's pixel format, only the parts that changed), and the pointer's shape.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/common/scale_choice.h"
#include "platform/common/scene_view.h"
#include "toolkit/painting.h"
#include "toolkit/sprite.h"

namespace kl {

class DenseCanvas;

class GameWindow {
 public:
  // Where a standard frame leaves no reading of its borders: 8-px sides and bottom, 31-px title bar.
  static constexpr int kStandardClientWidth = 1201;
  static constexpr int kStandardClientHeight = 581;

  // Creates the window hidden; `left`, `top` and the sizes are the outer frame's. At `scale` N
  // above 1 the client area is N times a standard frame's, placed where it fits the screen.
  GameWindow(const char* title, int left, int top, int outerWidth, int outerHeight, int scale = 1);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  bool ok() const { return window_ && surfaceOk_; }
  SDL_Window* window() const { return window_; }
  Uint32 Id() const { return id_; }
  int ClientWidth() const;
  int ClientHeight() const;
  int Scale() const { return scale_; }
  // The window's pixels per unit of its size and pointer positions: the output's scale on
  // Wayland (known once the window is shown), 1 on X11.
  int Density() const;
  // Shows the scene at another scale (the desktop's, once the shown window tells it): the
  // client area becomes `scale` times the designed one.
  void SetScale(int scale);
  // What the desktop says about the scale it wants, read once after the video has started:
  // `flag` (--scale), GDK_SCALE, the X root window's resources (on X11), and the usable area of
  // the first screen. The Wayland output's scale is known only once a window is shown.
  static ScaleAsked DesktopScale(int flag);
  // On Wayland, once shown: the scale from the flag, else the output's (the shown window's
  // pixels per unit), as far as the output has room; the output's size comes in units, the
  // window's room in pixels.
  void FollowOutputScale(ScaleAsked asked, const WindowShape& shape);
  // Where the scene lies in the window's pixels now: at the window's scale from the top-left
  // corner, or in fullscreen at the largest scale that fits, centred.
  SceneView View() const;
  bool Fullscreen() const;
  // Fills the screen, or gives back the window at its scale and place.
  void ToggleFullscreen();
  // The display's refresh rate in frames a second (60 where the display does not tell).
  int RefreshRate() const;

  // Shows the window, then sizes its client area so that the frame the window manager draws
  // comes to the outer size, where the window manager tells its border sizes.
  void ShowFitted();
  // Some window managers tell their borders only a little after the window is mapped: the loop
  // asks again for a short while. Returns true once there is nothing more to do.
  bool FitFrame();
  bool Fitted() const { return fitted_; }
  // Whether the window manager has told its borders yet (FitFrame then has work to do).
  bool BordersKnown() const;
  // The frame is resizable, and nothing inside follows its size: the scene stays at the top left
  // and the rest shows the window's grey. This puts the outer size back to the one it was made
  // with, at the window's scale (the level set-up does so at every click on the map); a
  // fullscreen window stays as it is.
  void RestoreOuterSize();
  // Copies the given parts of the composed frame, placed at the view's corner, into the window's
  // surface (made anew after a resize) and returns them as they lie within it. When a part is
  // the whole frame, what the frame leaves of the window is filled with `around`. Never while
  // a present is in flight.
  std::vector<Area> Write(const Framebuffer& fb, const std::vector<Area>& parts, const SceneView& view,
                          uint32_t around);
  // Sends those parts of the surface to the display; false when SDL could not (a surface the
  // window's resize left behind: the next Write makes a new one).
  bool Present(const std::vector<Area>& parts);
  void SetCursor(Cursor c);

 private:
  SDL_Window* window_ = nullptr;
  bool surfaceOk_ = false;
  Uint32 id_ = 0;
  void SetClientSize(int pixelWidth, int pixelHeight);
  void PixelSize(int& w, int& h) const;

  int left_, top_, outerW_, outerH_;
  int scale_ = 1;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  Cursor shown_ = Cursor::crDefault;
  bool fitted_ = false;
  std::vector<SDL_Rect> rects_;          // Present's own
  std::unique_ptr<DenseCanvas> canvas_;  // on Wayland, where the window's pixels may outnumber its units
};

}  // namespace kl
