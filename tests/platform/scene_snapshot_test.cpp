// Repainting only what changed: which parts of the frame a change of the scene touches, and that
// composing just those parts gives the frame that composing everything gives.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sdl/scene_snapshot.h"

namespace kl {
namespace {

constexpr int kW = 60, kH = 40;
constexpr uint32_t kBg = 0xFF101010;

PicturePtr Solid(uint32_t argb, int w = 2, int h = 2, bool bitmap = true) {
  auto p = std::make_shared<Picture>();
  p->width = w;
  p->height = h;
  p->isBitmap = bitmap;
  p->argb.assign(static_cast<size_t>(w) * h, argb);
  return p;
}

// One inked pixel per letter of the caption, in its colour.
struct LetterText : TextRenderer {
  PicturePtr Render(const std::string& text, uint32_t argb) override {
    auto p = std::make_shared<Picture>();
    p->width = static_cast<int>(text.size());
    p->height = 2;
    p->argb.assign(text.size() * 2, argb);
    p->argb[1] = 0;  // a clear pixel
    return p;
  }
};

struct Scene {
  Sprite a, b;
  Label label;
  Scene() {
    a.Width = b.Width = 10;
    a.Height = b.Height = 10;
    a.picture = Solid(0xFF112233);
    b.picture = Solid(0xFF445566);
    b.Left = 20;
    label.Caption = "x 0";
    label.Left = 30;
    label.Top = 30;
    label.Width = 15;  // as measured for its caption
    label.Height = 8;
  }
  std::vector<SceneItem> Order() { return {{&a, nullptr}, {nullptr, &label}, {&b, nullptr}}; }
};

bool Same(const SceneSnapshot& s, Scene& scene) { return s.Changes(scene.Order(), kW, kH).empty(); }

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
      {"a sprite narrowed", [](Scene& s) { s.a.Width = 1; }, false},
      {"a picture read anew with other pixels", [](Scene& s) { s.a.picture = Solid(0xFF112234); }, false},
      {"a picture dropped", [](Scene& s) { s.b.picture.reset(); }, false},
      {"made see-through", [](Scene& s) { s.a.Transparent = true; }, false},
      {"the label's text", [](Scene& s) { s.label.Caption = "x 1"; }, false},
      {"the label's colour", [](Scene& s) { s.label.Color = FontColour::clWhite; }, false},
  };
  for (const auto& c : cases) {
    Scene scene;
    SceneSnapshot snapshot;
    EXPECT_FALSE(Same(snapshot, scene)) << "nothing drawn yet";
    snapshot.Take(scene.Order(), kW, kH);
    c.change(scene);
    EXPECT_EQ(Same(snapshot, scene), c.same) << c.what;
  }
}

TEST(SceneSnapshot, AnItemThatStaysHiddenMayChangeFreely) {
  Scene scene;
  scene.b.Visible = false;
  SceneSnapshot snapshot;
  snapshot.Take(scene.Order(), kW, kH);
  scene.b.Left = 40;
  scene.b.picture = Solid(0xFF000000);
  EXPECT_TRUE(Same(snapshot, scene));
  scene.b.Visible = true;
  EXPECT_FALSE(Same(snapshot, scene));
}

// The map over the whole frame: the scene beneath may move, nothing is composed.
TEST(SceneSnapshot, NothingUnderWhatCoversTheWholeFrameCounts) {
  Scene scene;
  Sprite map;
  map.Width = kW + 17;
  map.Height = kH + 39;
  map.picture = Solid(0xFF00AA00, kW + 17, kH + 39, false);
  std::vector<SceneItem> order = scene.Order();
  order.push_back({&map, nullptr});
  SceneSnapshot snapshot;
  snapshot.Take(order, kW, kH);
  scene.a.Left += 15;
  scene.b.picture = Solid(0xFF000000);
  scene.label.Caption = "x 9";
  EXPECT_TRUE(snapshot.Changes(order, kW, kH).empty());
  map.Visible = false;
  EXPECT_EQ(snapshot.Changes(order, kW, kH), std::vector<Area>{(Area{0, 0, kW, kH})}) << "the map taken away";
  map.Visible = true;
  EXPECT_EQ(snapshot.Changes(order, kW + 1, kH), std::vector<Area>{(Area{0, 0, kW + 1, kH})}) << "a new size";
}

TEST(SceneSnapshot, ComposingOnlyTheChangedPartsGivesTheWholeFrame) {
  const struct {
    const char* what;
    std::function<void(Scene&)> change;
    size_t parts;  // how many parts are composed (0: nothing)
  } cases[] = {
      {"nothing", [](Scene&) {}, 0},
      {"a step to the right", [](Scene& s) { s.a.Left += 1; }, 1},
      {"a jump across the frame", [](Scene& s) { s.a.Left = 45; s.a.Top = 30; }, 2},
      {"partly out of the frame", [](Scene& s) { s.b.Left = 55; s.b.Top = -1; }, 2},
      {"under another sprite", [](Scene& s) { s.a.Left = 19; }, 2},
      {"hidden", [](Scene& s) { s.b.Visible = false; }, 1},
      {"a new picture, larger", [](Scene& s) { s.a.picture = Solid(0xFF00FFFF, 8, 8); }, 1},
      {"a colour-keyed picture", [](Scene& s) {
         s.b.picture = Solid(0xFFFF00FF, 6, 6);
         const_cast<Picture&>(*s.b.picture).argb[0] = 0xFF00FF00;
         s.b.Transparent = true;
       }, 1},
      {"a longer caption", [](Scene& s) { s.label.Caption = "x 100"; }, 1},
      {"two sprites stepped", [](Scene& s) { s.a.Top = 1; s.b.Left = 21; }, 2},
  };
  LetterText text;
  for (const auto& c : cases) {
    Scene scene;
    Painter painter(&text);
    Framebuffer fb;
    fb.Resize(kW, kH);
    painter.Measure(scene.label);
    painter.Paint(fb, kBg, scene.Order());
    SceneSnapshot snapshot;
    snapshot.Take(scene.Order(), kW, kH);

    c.change(scene);
    painter.Measure(scene.label);
    const auto parts = snapshot.Changes(scene.Order(), kW, kH);
    EXPECT_EQ(parts.size(), c.parts) << c.what;
    for (const Area& a : parts) painter.Paint(fb, kBg, scene.Order(), a);

    Framebuffer whole;
    whole.Resize(kW, kH);
    painter.Paint(whole, kBg, scene.Order());
    EXPECT_EQ(fb.px, whole.px) << c.what;
  }
}

}  // namespace
}  // namespace kl
