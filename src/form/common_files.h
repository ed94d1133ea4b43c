// File names and sizes that are the same in every level.
#pragma once

#include <cstdint>

namespace kl {

inline constexpr const char* kMapPicture = "map.jpg";
inline constexpr const char* kEndPicture = "black.jpg";
inline constexpr const char* kTrampolinePicture = "arrow.jpg";
inline constexpr const char* kHealthBarPicture = "zivot-enemy.jpg";
inline constexpr const char* kCoinIconPicture = "mince.bmp";
inline constexpr const char* kCoinPicture = "logo.bmp";
inline constexpr const char* kBulletRightPicture = "bullet.right.bmp";
inline constexpr const char* kBulletLeftPicture = "bullet.left.bmp";

inline constexpr const char* kShotSound = "Game Sound Effects/gun.mp3";
inline constexpr const char* kLaserShotSound = "Game Sound Effects/Space/laser-shot.mp3";
inline constexpr const char* kCoinSound = "Game Sound Effects/minca.mp3";
inline constexpr const char* kTrampolineSound = "Game Sound Effects/trampolina.mp3";

// Window and layout.
inline constexpr const char* kFormCaption = "Form1";
inline constexpr int32_t kFormWidth = 1217;   // outer size
inline constexpr int32_t kFormHeight = 620;
inline constexpr int32_t kFormLeft = 268;
inline constexpr int32_t kFormTop = 128;
inline constexpr uint32_t kButtonFace = 0xFFF0F0F0u;  // the window's background colour
inline constexpr int32_t kHealthFull = 137;
inline constexpr int32_t kCoinSize = 128;       // the dropped coin's picture is 128 x 128

}  // namespace kl
