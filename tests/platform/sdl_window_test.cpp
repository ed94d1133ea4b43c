// The game window's frame: the player may resize it, nothing inside follows, and the level set-up
// puts the designed size back.
#include <gtest/gtest.h>

#include <utility>

#include "platform/sdl/sdl_window.h"

namespace kl {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(WindowTest, TheFrameIsResizableAndTheSetUpSizeComesBack) {
  GameWindow window("Form1", 268, 128, 1217, 620);
  ASSERT_TRUE(window.ok()) << SDL_GetError();
  EXPECT_NE(SDL_GetWindowFlags(window.window()) & SDL_WINDOW_RESIZABLE, 0u);
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  SDL_GetWindowMinimumSize(window.window(), &minW, &minH);
  SDL_GetWindowMaximumSize(window.window(), &maxW, &maxH);
  EXPECT_FALSE(minW == maxW && minH == maxH && maxW != 0) << "a frame whose size cannot change";

  for (auto [w, h] : {std::pair{1500, 900}, std::pair{400, 300}}) {
    SDL_SetWindowSize(window.window(), w, h);
    ASSERT_EQ(window.ClientWidth(), w);
    window.RestoreOuterSize();
    // No window manager here tells its borders: the client area of a standard frame.
    EXPECT_EQ(window.ClientWidth(), GameWindow::kStandardClientWidth);
    EXPECT_EQ(window.ClientHeight(), GameWindow::kStandardClientHeight);
  }
}

TEST_F(WindowTest, AtScale2TheClientAreaIsTwiceTheDesignedOneAndComesBackSo) {
  GameWindow window("Form1", 268, 128, 1217, 620, 2);
  ASSERT_TRUE(window.ok()) << SDL_GetError();
  EXPECT_EQ(window.ClientWidth(), 2 * GameWindow::kStandardClientWidth);
  EXPECT_EQ(window.ClientHeight(), 2 * GameWindow::kStandardClientHeight);
  EXPECT_EQ(window.View(),
            SceneView::Windowed(2, 2 * GameWindow::kStandardClientWidth, 2 * GameWindow::kStandardClientHeight));
  SDL_SetWindowSize(window.window(), 1500, 900);
  window.RestoreOuterSize();
  EXPECT_EQ(window.ClientWidth(), 2 * GameWindow::kStandardClientWidth);
  EXPECT_EQ(window.ClientHeight(), 2 * GameWindow::kStandardClientHeight);
}

}  // namespace
}  // namespace kl
