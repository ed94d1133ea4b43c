// Drawings of every picture of the game, by what they show.
#pragma once

#include "canvas.h"
#include "form/layout.h"

namespace kl::art {

// level is 1..5: cave, space, beach, forest, dungeon.
Canvas DrawBackground(int level, int w, int h);
Canvas DrawPlatform(int level, int w, int h);
Canvas DrawHammer(int level, int w, int h);
Canvas DrawEnemy(int level, int w, int h);
Canvas DrawWall(int level, int w, int h);

Canvas DrawMap(int w, int h);
Canvas DrawEnd(int w, int h);

// pose 0..3: standing right, standing left, walking right, walking left.
Canvas DrawPose(int pose, int w, int h);
Canvas DrawTrampoline(int w, int h);
Canvas DrawHealthBar(int w, int h);
Canvas DrawCoinIcon(int w, int h);
Canvas DrawCoin(int w, int h);
Canvas DrawBullet(bool right, int w, int h);
// The desktop's and the window's icon, size x size with a transparent surround.
Canvas DrawIcon(int size);

// The ground strip's top in the window, and where a background's ground line lies.
inline constexpr int kGroundLine = kGroundTop;

}  // namespace kl::art
