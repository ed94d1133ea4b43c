// Where the scene's fixed pieces stand on every level and every screen.
#pragma once

#include <cstdint>

namespace kl {

inline constexpr int32_t kSceneWidth = 1200;  // background and ground strip
inline constexpr int32_t kBackgroundHeight = 580;
inline constexpr int32_t kGroundTop = 520;
inline constexpr int32_t kGroundHeight = 60;
inline constexpr int32_t kHammerHeight = 159;
inline constexpr int32_t kStartLeft = 10;  // the character starts every screen here
inline constexpr int32_t kTrampolineSize = 40;
inline constexpr int32_t kTrampolineTop = 480;
inline constexpr int32_t kHealthBarHeight = 32;
inline constexpr int32_t kHealthBarTop = 315;

inline constexpr int32_t kHealthFull = 137;  // the enemy's life bar at full health
inline constexpr int32_t kCoinSize = 128;    // the dropped coin's picture is 128 x 128
inline constexpr int32_t kBulletWidth = 50;
inline constexpr int32_t kBulletHeight = 20;
inline constexpr int32_t kPatrolWalk = 110;  // the enemy walks this far right of its base and back
inline constexpr int32_t kPatrolStep = 5;    // each patrol tick moves the enemy and its bar this far

// The falling hammer: each tick moves it a step down; after the first tick, a second after the
// start (the timer's design interval), its ticks come this often.
inline constexpr int32_t kHammerFallStep = 15;
inline constexpr uint32_t kHammerFallTickMs = 50;

// The coin counter in the top right corner: icon, then the text 10 px right of it.
inline constexpr int32_t kCoinIconLeft = 971;
inline constexpr int32_t kCoinIconTop = 20;
inline constexpr int32_t kCoinIconWidth = 143;
inline constexpr int32_t kCoinIconHeight = 64;
inline constexpr int32_t kCounterGap = 10;
inline constexpr int32_t kCounterDrop = 20;

// Past this Left the next tick of the jump timer lays out the next screen.
inline constexpr int32_t kScreenExitLeft = 1150;
// Past this Left on the last screen a key press completes the level.
inline constexpr int32_t kLevelExitLeft = 1050;
inline constexpr int32_t kScreensPerLevel = 3;

// The window.
inline constexpr const char* kFormCaption = "Form1";
inline constexpr int32_t kFormWidth = 1217;  // outer size
inline constexpr int32_t kFormHeight = 620;
inline constexpr int32_t kFormLeft = 268;
inline constexpr int32_t kFormTop = 128;
inline constexpr uint32_t kButtonFace = 0xFFF0F0F0u;  // the window's background colour

}  // namespace kl
