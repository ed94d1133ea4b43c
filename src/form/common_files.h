// File names and sizes that are the same in every level.
#pragma once

#include <cstdint>

namespace kl {

// Names the pictures and sounds as relative paths, shared as inline constants by every source that
// includes them. The map, coin and bullet names go to LoadPicture together with the form's file
// source.
inline constexpr const char* kMapPicture = "map.jpg";
inline constexpr const char* kEndPicture = "black.jpg";
inline constexpr const char* kTrampolinePicture = "arrow.jpg";
inline constexpr const char* kHealthBarPicture = "zivot-enemy.jpg";
inline constexpr const char* kCoinIconPicture = "mince.bmp";
inline constexpr const char* kCoinPicture = "logo.bmp";
// The bullet's direction picks one of these two, read once per shot on its first tick.
inline constexpr const char* kBulletRightPicture = "bullet.right.bmp";
inline constexpr const char* kBulletLeftPicture = "bullet.left.bmp";

inline constexpr const char* kShotSound = "Game Sound Effects/gun.mp3";
inline constexpr const char* kLaserShotSound = "Game Sound Effects/Space/laser-shot.mp3";
inline constexpr const char* kCoinSound = "Game Sound Effects/minca.mp3";
inline constexpr const char* kTrampolineSound = "Game Sound Effects/trampolina.mp3";

}  // namespace kl
