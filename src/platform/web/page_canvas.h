// The canvas the scene is drawn on: as large as the page's room, in the screen's own pixels, the
// scene at the largest whole scale that fits, centred, with the window's grey around it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/common/scene_view.h"
#include "platform/os/browser_page.h"
#include "toolkit/painting.h"
#include "toolkit/sprite.h"

namespace kl {

class PageCanvas {
 public:
  // The scene's size at scale 1 (the designed window's client area); `window` is SDL's window
  // over the canvas, whose size SDL reads the pointer's positions in.
  PageCanvas(SDL_Window* window, int32_t sceneWidth, int32_t sceneHeight, uint32_t around);

  // Takes the page's room as it is now; true when it changed (the whole frame goes again).
  bool FollowRoom();
  const PageRoom& Room() const { return room_; }
  SceneView View() const { return view_; }
  // A pointer position in its units as a point of the scene.
  int32_t SceneX(int32_t unitX) const;
  int32_t SceneY(int32_t unitY) const;
  // Copies the given parts of the composed frame (in its own pixels) onto the canvas; a part that
  // is the whole frame brings the grey around it too.
  void Show(const Framebuffer& fb, const std::vector<Area>& parts);
  void SetCursor(Cursor c);

 private:
  SDL_Window* window_;
  int32_t sceneWidth_, sceneHeight_;
  uint32_t around_;
  PageRoom room_;
  SceneView view_;
  std::vector<uint8_t> rgba_;  // the canvas's pixels, red first
  std::vector<int32_t> parts_;
  Cursor shown_ = Cursor::crDefault;
};

}  // namespace kl
