// Repainting only what changed: which parts of the frame a change of the scene touches, and that
// composing just those parts gives the frame that composing everything gives.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "app/game_probe.h"
#include "form/map_hot_areas.h"
#include "platform/common/scene_snapshot.h"
#include "platform/game_folder.h"
#include "platform/sdl/sdl_window.h"
#include "support/random_keys.h"
#include "toolkit/virtual_keys.h"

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
  PicturePtr Render(const std::string& text, uint32_t argb, int) override {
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
      {"a jump across the frame",
       [](Scene& s) {
         s.a.Left = 45;
         s.a.Top = 30;
       },
       2},
      {"partly out of the frame",
       [](Scene& s) {
         s.b.Left = 55;
         s.b.Top = -1;
       },
       2},
      {"under another sprite", [](Scene& s) { s.a.Left = 19; }, 2},
      {"hidden", [](Scene& s) { s.b.Visible = false; }, 1},
      {"a new picture, larger", [](Scene& s) { s.a.picture = Solid(0xFF00FFFF, 8, 8); }, 1},
      {"a colour-keyed picture",
       [](Scene& s) {
         s.b.picture = Solid(0xFFFF00FF, 6, 6);
         const_cast<Picture&>(*s.b.picture).argb[0] = 0xFF00FF00;
         s.b.Transparent = true;
       },
       1},
      {"a longer caption", [](Scene& s) { s.label.Caption = "x 100"; }, 1},
      {"two sprites stepped",
       [](Scene& s) {
         s.a.Top = 1;
         s.b.Left = 21;
       },
       2},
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

// The real game on the virtual clock, its frames composed as the window's loop composes them:
// the changed parts only, over the frame before. Every frame must be the one a whole repaint
// gives, through levels, screens, jumps, the falling hammer, shots, the map and the end.
struct RealPlay {
  unsigned seed;
  int64_t playMs;
};

std::ostream& operator<<(std::ostream& os, const RealPlay& r) { return os << "seed " << r.seed; }

class PartialRepaint : public test::InGameFolder, public ::testing::WithParamInterface<RealPlay> {};

// Keys weighted towards walking right and jumping, so that screens and levels go by; now and
// then a shot, a step back or the key that leaves the level.
constexpr test::WeightedKey kSomeKeys[] = {{kKeyD, 40}, {kKeyRight, 10}, {kKeyA, 6},     {kKeyLeft, 4}, {kKeyW, 14},
                                           {kKeyUp, 5}, {kKeySpace, 12}, {kKeyEnter, 2}, {kKeyQ, 1}};

TEST_P(PartialRepaint, EveryFrameIsTheOneAWholeRepaintGives) {
  constexpr int kW = GameWindow::kStandardClientWidth, kH = GameWindow::kStandardClientHeight;
  SilentAudio audio;
  ErrorReporter reporter{"kladivo", nullptr, nullptr};
  reporter.onReport = [&](const std::string&, int64_t now) { reporter.BoxClosed(now); };
  LetterText text;
  const DiskFiles files;  // the build's game folder is the working directory
  Game game(audio, files, reporter, &text);
  game.FixSeed(GetParam().seed);
  game.Create();
  TForm1& form = GameProbe::Form(game);

  std::mt19937 random(GetParam().seed);
  Framebuffer shown, whole;
  shown.Resize(kW, kH);
  whole.Resize(kW, kH);
  SceneSnapshot drawn;
  std::set<std::pair<int, int>> screens;  // (level, screen) seen in play
  size_t partial = 0, frames = 0;
  for (int64_t t = 0; t < GetParam().playMs;) {
    // Input between frames: a key most of the time, now and then the map's places.
    if (random() % 3 == 0) game.KeyDown(test::RandomKey(random, kSomeKeys));
    if (form.map.Visible && random() % 8 == 0) {
      const HotArea& a = kHotAreas[random() % 5];
      game.MouseMove((a.xFrom + a.xTo) / 2, (a.yFrom + a.yTo) / 2);
      game.Click((a.xFrom + a.xTo) / 2, (a.yFrom + a.yTo) / 2);
    }
    // One to four frames' time: several ticks may run between two frames.
    t += std::uniform_int_distribution<int64_t>(1, 70)(random);
    game.RunTimersUntil(t);

    const std::vector<SceneItem> order = game.Scene();
    const std::vector<Area> parts = frames == 0 ? std::vector<Area>{Whole(shown)} : drawn.Changes(order, kW, kH);
    for (const Area& a : parts) game.Paint(shown, a);
    drawn.Take(order, kW, kH);
    if (!parts.empty() && !(parts.size() == 1 && parts[0] == Whole(shown))) ++partial;
    ++frames;
    if (!form.map.Visible) screens.insert({form.state.CurrentLevel, form.state.ScreenNo});

    game.Paint(whole, Whole(whole));
    if (shown.px != whole.px) {
      size_t n = 0;
      while (shown.px[n] == whole.px[n]) ++n;
      FAIL() << "at " << t << " ms, level " << form.state.CurrentLevel << " screen " << form.state.ScreenNo
             << ": the frame differs first at (" << n % kW << "," << n / kW << ")";
    }
  }
  // The play went somewhere: several screens, and most frames composed in parts.
  EXPECT_GE(screens.size(), 4u);
  EXPECT_GT(partial, frames / 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PartialRepaint,
                         ::testing::Values(RealPlay{3, 300000}, RealPlay{12, 300000}, RealPlay{16, 300000}));

}  // namespace
}  // namespace kl
