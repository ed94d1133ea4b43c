// Where the scene lies in the window's pixels: at an integer scale, from a corner (a window) or
// centred with the window's grey around it (fullscreen). Pointer positions go back through the
// same view, so that the game sees every point as at scale 1.
#pragma once

#include <cstdint>

#include "toolkit/painting.h"

namespace kl {

struct SceneView {
  int scale = 1;
  int32_t left = 0, top = 0;      // the scene's top-left corner in the window's pixels
  int32_t width = 0, height = 0;  // the scene's size at scale 1 (what the game's frame is)
  // The window's pixels per unit of its pointer positions (2 on a Wayland output at scale 2).
  int density = 1;

  // A window at `scale`: the scene from the top-left corner over the whole client area (a
  // window made larger shows more of the window's grey, as at scale 1).
  static SceneView Windowed(int scale, int32_t pixelWidth, int32_t pixelHeight, int density = 1);
  // Fullscreen: the largest integer scale at which `sceneWidth` x `sceneHeight` fits the
  // screen, centred.
  static SceneView Centred(int32_t sceneWidth, int32_t sceneHeight, int32_t pixelWidth, int32_t pixelHeight,
                           int density = 1);

  // A pointer position in window units, as a point of the scene (outside it past its edges).
  int32_t SceneX(int32_t x) const;
  int32_t SceneY(int32_t y) const;
  // A part of the scene, in the pixels of the scaled frame (the frame drawn at `scale`, before
  // it is placed at left, top).
  Area Scaled(const Area& a) const { return {a.x0 * scale, a.y0 * scale, a.x1 * scale, a.y1 * scale}; }
  // The scaled frame's size in pixels.
  int32_t PixelWidth() const { return width * scale; }
  int32_t PixelHeight() const { return height * scale; }
  bool operator==(const SceneView&) const = default;
};

}  // namespace kl
