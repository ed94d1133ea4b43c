// The scene's place in the window, and pointer positions mapped back to it.
#include "platform/common/scene_view.h"

#include <algorithm>

namespace kl {

namespace {

// Division rounding towards minus infinity: a point left of the scene stays left of it.
int32_t FloorDiv(int64_t a, int64_t b) { return static_cast<int32_t>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

SceneView SceneView::Windowed(int scale, int32_t pixelWidth, int32_t pixelHeight, int density) {
  SceneView v;
  v.scale = std::max(scale, 1);
  v.density = std::max(density, 1);
  // A partly covered last column or row still belongs to the scene: the frame covers the window.
  v.width = (std::max(pixelWidth, 0) + v.scale - 1) / v.scale;
  v.height = (std::max(pixelHeight, 0) + v.scale - 1) / v.scale;
  return v;
}

SceneView SceneView::Centred(int32_t sceneWidth, int32_t sceneHeight, int32_t pixelWidth, int32_t pixelHeight,
                             int density) {
  SceneView v;
  v.density = std::max(density, 1);
  v.width = sceneWidth;
  v.height = sceneHeight;
  if (sceneWidth <= 0 || sceneHeight <= 0) return v;
  v.scale = std::max(1, std::min(pixelWidth / sceneWidth, pixelHeight / sceneHeight));
  v.left = std::max(0, (pixelWidth - v.PixelWidth()) / 2);
  v.top = std::max(0, (pixelHeight - v.PixelHeight()) / 2);
  return v;
}

int32_t SceneView::SceneX(int32_t x) const { return FloorDiv(int64_t(x) * density - left, scale); }
int32_t SceneView::SceneY(int32_t y) const { return FloorDiv(int64_t(y) * density - top, scale); }

}  // namespace kl
