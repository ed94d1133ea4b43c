// The scene's place in the window at each scale, windowed and fullscreen, and pointer positions
// mapped back: every pixel of an enlarged hot area is that hot area for the game, and the
// pixels next to it are not.
#include "platform/common/scene_view.h"

#include <gtest/gtest.h>

#include "app/game_probe.h"
#include "form/map_hot_areas.h"
#include "platform/game_folder.h"
#include "platform/sdl/sdl_window.h"
#include "toolkit/audio_output.h"

namespace kl {
namespace {

constexpr int kClientW = GameWindow::kStandardClientWidth, kClientH = GameWindow::kStandardClientHeight;

TEST(SceneView, WindowedAndFullscreenPlaces) {
  const struct {
    const char* what;
    SceneView view;
    SceneView expected;  // scale, left, top, width, height, density
  } cases[] = {
      {"scale 1, the designed window", SceneView::Windowed(1, kClientW, kClientH), {1, 0, 0, kClientW, kClientH, 1}},
      {"scale 1, a larger window shows more grey", SceneView::Windowed(1, 1500, 900), {1, 0, 0, 1500, 900, 1}},
      {"scale 2", SceneView::Windowed(2, 2 * kClientW, 2 * kClientH), {2, 0, 0, kClientW, kClientH, 1}},
      {"scale 3, an odd pixel over",
       SceneView::Windowed(3, 3 * kClientW + 1, 3 * kClientH - 1),
       {3, 0, 0, kClientW + 1, kClientH, 1}},
      {"Wayland at output scale 2",
       SceneView::Windowed(2, 2 * kClientW, 2 * kClientH, 2),
       {2, 0, 0, kClientW, kClientH, 2}},
      {"fullscreen 3000 x 1600",
       SceneView::Centred(kClientW, kClientH, 3000, 1600),
       {2, 299, 219, kClientW, kClientH, 1}},
      {"fullscreen 2560 x 1440",
       SceneView::Centred(kClientW, kClientH, 2560, 1440),
       {2, 79, 139, kClientW, kClientH, 1}},
      {"fullscreen 1920 x 1080",
       SceneView::Centred(kClientW, kClientH, 1920, 1080),
       {1, 359, 249, kClientW, kClientH, 1}},
      {"fullscreen 3840 x 2160",
       SceneView::Centred(kClientW, kClientH, 3840, 2160),
       {3, 118, 208, kClientW, kClientH, 1}},
      {"fullscreen 5120 x 2880",
       SceneView::Centred(kClientW, kClientH, 5120, 2880),
       {4, 158, 278, kClientW, kClientH, 1}},
      {"fullscreen on a screen smaller than the scene",
       SceneView::Centred(kClientW, kClientH, 1024, 768),
       {1, 0, 93, kClientW, kClientH, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.view, c.expected) << c.what;
}

// Window pixels along a line across the scene, and the scene's column each falls in.
TEST(SceneView, PointsMapBackToTheSceneAtEveryScale) {
  const SceneView views[] = {
      SceneView::Windowed(1, kClientW, kClientH),           SceneView::Windowed(2, 2 * kClientW, 2 * kClientH),
      SceneView::Windowed(3, 3 * kClientW, 3 * kClientH),   SceneView::Windowed(4, 4 * kClientW, 4 * kClientH),
      SceneView::Centred(kClientW, kClientH, 3000, 1600),   SceneView::Centred(kClientW, kClientH, 2560, 1440),
      SceneView::Windowed(2, 2 * kClientW, 2 * kClientH, 2)};
  for (const SceneView& v : views) {
    for (int32_t sx : {0, 1, 599, kClientW - 1}) {
      // The first and last pixel of the column's block, in window units.
      const int32_t first = (v.left + sx * v.scale) / v.density;
      const int32_t last = (v.left + (sx + 1) * v.scale - 1) / v.density;
      EXPECT_EQ(v.SceneX(first), sx) << "scale " << v.scale << " left " << v.left << " x " << sx;
      EXPECT_EQ(v.SceneX(last), sx) << "scale " << v.scale << " left " << v.left << " x " << sx;
      EXPECT_EQ(v.SceneY((v.top + sx / 2 * v.scale) / v.density), sx / 2);
    }
    // Left of and above the scene stays outside it, however close.
    if (v.left > 0) {
      EXPECT_EQ(v.SceneX(v.left - 1), -1);
    }
    if (v.top > 0) {
      EXPECT_EQ(v.SceneY(v.top - 1), -1);
    }
  }
}

// The real map: the hand shows, and a click starts the level, exactly on the enlarged hot area.
using HotAreasAtScale = test::InGameFolder;

TEST_F(HotAreasAtScale, EveryEnlargedHotAreaIsTheHotAreaAndNoMore) {
  SilentAudio audio;
  ErrorReporter reporter{"kladivo", nullptr, nullptr};
  const DiskFiles files;  // the build's game folder is the working directory
  Game game(audio, files, reporter, nullptr);
  game.Create();
  const TForm1& f = GameProbe::Form(game);
  const SceneView views[] = {
      SceneView::Windowed(1, kClientW, kClientH), SceneView::Windowed(2, 2 * kClientW, 2 * kClientH),
      SceneView::Windowed(3, 3 * kClientW, 3 * kClientH), SceneView::Windowed(4, 4 * kClientW, 4 * kClientH),
      SceneView::Centred(kClientW, kClientH, 3000, 1600)};
  ASSERT_TRUE(f.map.Visible);
  for (const SceneView& v : views) {
    for (const HotArea& a : kHotAreas) {
      // The window pixels of the area's corners, and one pixel beyond each side.
      const int32_t x0 = v.left + a.xFrom * v.scale, x1 = v.left + (a.xTo + 1) * v.scale - 1;
      const int32_t y0 = v.top + a.yFrom * v.scale, y1 = v.top + (a.yTo + 1) * v.scale - 1;
      const std::string at = "level " + std::to_string(a.level) + " at scale " + std::to_string(v.scale);
      // The map's handler sets its pointer as the pointer moves.
      auto shape = [&](int32_t x, int32_t y) {
        game.MouseMove(v.SceneX(x), v.SceneY(y));
        return game.CursorAt(v.SceneX(x), v.SceneY(y));
      };
      for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}, std::pair{x0, y1}, std::pair{x1, y0}})
        EXPECT_EQ(shape(x, y), Cursor::crHandPoint) << at << " (" << x << "," << y << ")";
      for (auto [x, y] : {std::pair{x0 - 1, y0}, std::pair{x1 + 1, y1}, std::pair{x0, y0 - 1}, std::pair{x1, y1 + 1}})
        EXPECT_EQ(shape(x, y), Cursor::crDefault) << at << " (" << x << "," << y << ")";
    }
  }
  // A click at the enlarged area's far corner starts its level as a click at scale 1 does.
  const SceneView v = SceneView::Centred(kClientW, kClientH, 3000, 1600);
  const HotArea& cave = kHotAreas[0];
  const int32_t x = v.left + (cave.xTo + 1) * v.scale - 1, y = v.top + (cave.yTo + 1) * v.scale - 1;
  game.MouseMove(v.SceneX(x), v.SceneY(y));
  game.Click(v.SceneX(x), v.SceneY(y));
  EXPECT_FALSE(f.map.Visible);
  EXPECT_EQ(f.state.CurrentLevel, cave.level);
}

}  // namespace
}  // namespace kl
