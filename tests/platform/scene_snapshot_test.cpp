// Skipping a repaint: only a change that could show on screen forces one.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sdl/scene_snapshot.h"

namespace kl {
namespace {

PicturePtr Solid(uint32_t argb) {
  auto p = std::make_shared<Picture>();
  p->width = 2;
  p->height = 2;
  p->argb.assign(4, argb);
  return p;
}

struct Scene {
  Sprite a, b;
  Label label;
  Scene() {
    a.Width = b.Width = 10;
    a.Height = b.Height = 10;
    a.picture = Solid(0xFF112233);
    b.picture = Solid(0xFF445566);
    label.Caption = "x 0";
  }
  std::vector<SceneItem> Order() { return {{&a, nullptr}, {nullptr, &label}, {&b, nullptr}}; }
};

TEST(SceneSnapshot, TellsVisibleChangesFromInvisibleOnes) {
  const struct {
    const char* what;
    std::function<void(Scene&)> change;
    bool same;
  } cases[] = {
      {"nothing", [](Scene&) {}, true},
      {"a picture read anew with the same pixels", [](Scene& s) { s.a.picture = Solid(0xFF112233); }, true},
      {"a sprite hidden", [](Scene& s) { s.b.Visible = false; }, false},
      {"a sprite moved", [](Scene& s) { s.a.Left += 1; }, false},
      {"a sprite narrowed", [](Scene& s) { s.a.Width = 9; }, false},
      {"a picture read anew with other pixels", [](Scene& s) { s.a.picture = Solid(0xFF112234); }, false},
      {"a picture dropped", [](Scene& s) { s.b.picture.reset(); }, false},
      {"made see-through", [](Scene& s) { s.a.Transparent = true; }, false},
      {"the label's text", [](Scene& s) { s.label.Caption = "x 1"; }, false},
      {"the label's colour", [](Scene& s) { s.label.Color = FontColour::clWhite; }, false},
  };
  for (const auto& c : cases) {
    Scene scene;
    SceneSnapshot snapshot;
    EXPECT_FALSE(snapshot.Same(scene.Order())) << "nothing drawn yet";
    snapshot.Take(scene.Order());
    c.change(scene);
    EXPECT_EQ(snapshot.Same(scene.Order()), c.same) << c.what;
  }
}

TEST(SceneSnapshot, AnItemThatStaysHiddenMayChangeFreely) {
  Scene scene;
  scene.b.Visible = false;
  SceneSnapshot snapshot;
  snapshot.Take(scene.Order());
  scene.b.Left = 500;
  scene.b.picture = Solid(0xFF000000);
  EXPECT_TRUE(snapshot.Same(scene.Order()));
  scene.b.Visible = true;
  EXPECT_FALSE(snapshot.Same(scene.Order()));
}

}  // namespace
}  // namespace kl
