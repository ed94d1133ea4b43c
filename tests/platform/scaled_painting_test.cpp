// The scene composed at scale N is the scale-1 frame with every pixel an N x N block (where the
// label's type is N times larger block for block, as the test's text renderer makes it), also
// when only the changed parts are composed, through real play.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "app/game.h"
#include "app/game_probe.h"
#include "form/layout.h"
#include "form/map_hot_areas.h"
#include "platform/common/scene_snapshot.h"
#include "platform/common/scene_view.h"
#include "platform/game_folder.h"
#include "platform/sdl/sdl_window.h"
#include "support/random_keys.h"
#include "toolkit/virtual_keys.h"

namespace kl {
namespace {

// A caption as a row of letter cells, each `scale` x `scale` pixels: a cell per letter, a clear
// one in the bottom row, so that blending and clipping show.
struct BlockText : TextRenderer {
  PicturePtr Render(const std::string& text, uint32_t argb, int scale) override {
    auto p = std::make_shared<Picture>();
    p->width = static_cast<int>(text.size()) * scale;
    p->height = 2 * scale;
    p->argb.assign(static_cast<size_t>(p->width) * p->height, argb & 0x80FFFFFF);
    for (int y = scale; y < 2 * scale; ++y)
      for (int x = 0; x < scale; ++x) p->argb[static_cast<size_t>(y) * p->width + x] = 0;
    return p;
  }
};

Framebuffer Enlarged(const Framebuffer& fb, int n) {
  Framebuffer out;
  out.Resize(fb.width * n, fb.height * n);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.px[static_cast<size_t>(y) * out.width + x] = fb.At(x / n, y / n);
  return out;
}

PicturePtr Checks(int w, int h, bool bitmap) {
  auto p = std::make_shared<Picture>();
  p->width = w;
  p->height = h;
  p->isBitmap = bitmap;
  for (int i = 0; i < w * h; ++i) p->argb.push_back(0xFF000000u | (i * 0x9E3779u));
  p->argb[static_cast<size_t>(h - 1) * w] = 0xFFFF00FF;  // the key colour
  p->argb[0] = 0xFFFF00FF;
  return p;
}

TEST(ScaledPainting, AnyPartIsTheScaleOneFrameInBlocks) {
  constexpr int kW = 40, kH = 30;
  Sprite opaque, keyed, outside;
  opaque.picture = Checks(12, 9, false);
  opaque.Left = 3, opaque.Top = 4, opaque.Width = 12, opaque.Height = 9;
  keyed.picture = Checks(7, 7, true);
  keyed.Transparent = true;
  keyed.Left = 10, keyed.Top = 8, keyed.Width = 7, keyed.Height = 5;
  outside.picture = Checks(9, 9, true);
  outside.Left = kW - 4, outside.Top = -3, outside.Width = 9, outside.Height = 9;
  Label label;
  label.Caption = "x 12";
  label.Color = FontColour::clWhite;
  label.Left = 6, label.Top = 9;
  const std::vector<SceneItem> order = {{&opaque, nullptr}, {nullptr, &label}, {&keyed, nullptr}, {&outside, nullptr}};

  BlockText text;
  Painter painter1(&text);
  painter1.Measure(label);
  Framebuffer frame1;
  frame1.Resize(kW, kH);
  painter1.Paint(frame1, kButtonFace, order);
  for (int n = 2; n <= 4; ++n) {
    Painter painter(&text);
    const Framebuffer expected = Enlarged(frame1, n);
    Framebuffer whole;
    whole.Resize(kW * n, kH * n);
    painter.Paint(whole, kButtonFace, order, Whole(whole), n);
    EXPECT_EQ(whole.px, expected.px) << "scale " << n;
    // Parts of the scene, enlarged, composed over a frame of another colour, give the same.
    Framebuffer parts;
    parts.Resize(kW * n, kH * n);
    parts.px.assign(parts.px.size(), 0xFF123456);
    for (const Area& a : {Area{0, 0, 7, kH}, Area{7, 0, kW, 11}, Area{7, 11, 25, kH}, Area{25, 11, kW, kH}})
      painter.Paint(parts, kButtonFace, order, Area{a.x0 * n, a.y0 * n, a.x1 * n, a.y1 * n}, n);
    EXPECT_EQ(parts.px, expected.px) << "scale " << n;
  }
}

TEST(ScaledPainting, LargerTypeStaysWithinTheLabelsArea) {
  // Type that comes out a few pixels wider than N times the measured one is cut at the area.
  struct WideText : TextRenderer {
    PicturePtr Render(const std::string& text, uint32_t argb, int scale) override {
      if (scale == 1) return one.Render(text, argb, 1);
      auto p = std::make_shared<Picture>();
      p->width = static_cast<int>(text.size()) * 2 + 3;
      p->height = 5;
      p->argb.assign(static_cast<size_t>(p->width) * p->height, argb | 0xFF000000u);
      return p;
    }
    BlockText one;
  } wide;
  Label label;
  label.Caption = "ab";
  label.Left = 2, label.Top = 1;
  Painter(&wide).Measure(label);
  ASSERT_EQ(label.Width, 2);
  Framebuffer fb;
  fb.Resize(20, 12);
  Painter(&wide).Paint(fb, kButtonFace, {{nullptr, &label}}, Whole(fb), 2);
  for (int x = 0; x < fb.width; ++x) {
    const bool inside = x >= 4 && x < 8;
    EXPECT_EQ(fb.At(x, 3) != kButtonFace, inside) << x;
  }
}

// The real game at scale 2, as the window's loop composes it: only the changed parts, at the
// scale, over the frame before. Now and then the frame is checked against the scale-1 frame.
using ScaledPlay = test::InGameFolder;

constexpr test::WeightedKey kPlayKeys[] = {{kKeyD, 40}, {kKeyRight, 10}, {kKeyA, 6}, {kKeyW, 14}, {kKeySpace, 12}};

TEST_F(ScaledPlay, EveryFrameIsTheScaleOneFrameInBlocks) {
  constexpr int kW = GameWindow::kStandardClientWidth, kH = GameWindow::kStandardClientHeight, kScale = 2;
  SilentAudio audio;
  ErrorReporter reporter{"kladivo", nullptr, nullptr};
  reporter.onReport = [&](const std::string&, int64_t now) { reporter.BoxClosed(now); };
  BlockText text;
  const DiskFiles files;  // the build's game folder is the working directory
  Game game(audio, files, reporter, &text);
  game.FixSeed(7);
  game.Create();
  TForm1& form = GameProbe::Form(game);
  const SceneView view = SceneView::Windowed(kScale, kW * kScale, kH * kScale);

  std::mt19937 random(7);
  Framebuffer shown, whole;
  shown.Resize(view.PixelWidth(), view.PixelHeight());
  whole.Resize(kW, kH);
  SceneSnapshot drawn;
  size_t frames = 0, levels = 0;
  std::set<std::pair<int, int>> screens;  // (level, screen) seen in play
  for (int64_t t = 0; t < 60000; ++frames) {
    if (random() % 3 == 0) game.KeyDown(test::RandomKey(random, kPlayKeys));
    if (form.map.Visible && random() % 8 == 0) {
      const HotArea& a = kHotAreas[random() % 5];
      const int32_t x = view.SceneX((a.xFrom + a.xTo) * kScale / 2), y = view.SceneY((a.yFrom + a.yTo) * kScale / 2);
      game.MouseMove(x, y);
      game.Click(x, y);
      levels += !form.map.Visible;
    }
    t += std::uniform_int_distribution<int64_t>(1, 70)(random);
    game.RunTimersUntil(t);

    const std::vector<SceneItem> order = game.Scene();
    const std::vector<Area> parts = frames == 0 ? std::vector<Area>{{0, 0, kW, kH}} : drawn.Changes(order, kW, kH);
    for (const Area& a : parts) game.Paint(shown, view.Scaled(a), kScale);
    drawn.Take(order, kW, kH);
    if (!form.map.Visible) screens.insert({form.state.CurrentLevel, form.state.ScreenNo});
    if (frames % 32 != 0) continue;
    game.Paint(whole, Whole(whole));
    const Framebuffer expected = Enlarged(whole, kScale);
    if (shown.px != expected.px) {
      size_t n = 0;
      while (shown.px[n] == expected.px[n]) ++n;
      FAIL() << "at " << t << " ms: the frame differs first at (" << n % shown.width << "," << n / shown.width << ")";
    }
  }
  EXPECT_GE(levels, 1u);
  EXPECT_GE(screens.size(), 3u);
}

}  // namespace
}  // namespace kl
