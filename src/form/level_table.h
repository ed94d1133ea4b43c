// Everything that differs between the five levels: pictures, sizes, sounds, the counter's colour.
#pragma once

#include <cstdint>

#include "form/common_files.h"
#include "state/game_state.h"  // kLevelCount
#include "toolkit/label.h"

namespace kl {

// A sprite's size, width first as everywhere in the game.
struct Size {
  int32_t width, height;
};

// One level's row; the table below names every column, so two numbers cannot trade places unseen.
struct LevelRow {
  int32_t level;              // 1..5
  const char* world;          // the world's name, and its folder of sounds
  const char* background;     // Pozadie, 1200 x 580
  const char* platform;       // Platforma, 1200 x 60
  const char* hammer;         // Kladivo
  const char* enemy;          // ImageEnemy
  const char* wall;           // murik
  const char* music;          // MP6
  const char* hammerLanding;  // MP5
  const char* enemyVoice;     // MP2
  const char* enemyHit;       // MP3
  const char* enemyDeath;     // MP3
  const char* shot;           // MP1: the shot (level 2's is a laser)
  int32_t hammerWidth;        // the hammer's height is the same in every level (kHammerHeight)
  Size enemySize;
  int32_t enemyBaseLine;  // enemy Top = base line - height
  Size wallSize;
  int32_t wallLift;  // extra height of the wall above the ground strip (level 2's ledge)
  FontColour counterColour;
};

inline constexpr LevelRow kLevels[kLevelCount] = {
    {.level = 1,
     .world = "Cave",
     .background = "1-background.jpg",
     .platform = "1-platform.jpg",
     .hammer = "1-kladivo.bmp",
     .enemy = "1-enemy1.bmp",
     .wall = "1-murik.bmp",
     .music = "Game Sound Effects/Cave/cave-bcgr.mp3",
     .hammerLanding = "Game Sound Effects/Cave/cencul-down.mp3",
     .enemyVoice = "Game Sound Effects/Cave/penguin-voice.mp3",
     .enemyHit = "Game Sound Effects/Cave/penguin-death.mp3",
     .enemyDeath = "Game Sound Effects/Cave/penguin-death.mp3",
     .shot = kShotSound,
     .hammerWidth = 55,
     .enemySize = {.width = 99, .height = 116},
     .enemyBaseLine = 520,
     .wallSize = {.width = 200, .height = 100},
     .wallLift = 0,
     .counterColour = FontColour::clWhite},
    {.level = 2,
     .world = "Space",
     .background = "2-background.jpg",
     .platform = "2-platform.jpg",
     .hammer = "2-kladivo.bmp",
     .enemy = "2-enemy.bmp",
     .wall = "2-murik.bmp",
     .music = "Game Sound Effects/Space/space-bcgr.mp3",
     .hammerLanding = "Game Sound Effects/Space/rocket-down.mp3",
     .enemyVoice = "Game Sound Effects/Space/ufo-voice.mp3",
     .enemyHit = "Game Sound Effects/Space/enemy-hit.mp3",
     .enemyDeath = "Game Sound Effects/Space/ufo-death.mp3",
     .shot = kLaserShotSound,
     .hammerWidth = 55,
     .enemySize = {.width = 301, .height = 116},
     .enemyBaseLine = 500,
     .wallSize = {.width = 200, .height = 11},
     .wallLift = 70,
     .counterColour = FontColour::clWhite},
    {.level = 3,
     .world = "Beach",
     .background = "3-background.jpg",
     .platform = "3-platform.jpg",
     .hammer = "3-kladivo.bmp",
     .enemy = "3-enemy1.bmp",
     .wall = "3-murik.bmp",
     .music = "Game Sound Effects/Beach/beach-bcgr.mp3",
     .hammerLanding = "Game Sound Effects/Beach/coconut-down.mp3",
     .enemyVoice = "Game Sound Effects/Beach/pirat.mp3",
     .enemyHit = "Game Sound Effects/Beach/pirat-hit.mp3",
     .enemyDeath = "Game Sound Effects/Beach/pirat-death.mp3",
     .shot = kShotSound,
     .hammerWidth = 125,
     .enemySize = {.width = 150, .height = 140},
     .enemyBaseLine = 520,
     .wallSize = {.width = 298, .height = 100},
     .wallLift = 0,
     .counterColour = FontColour::clBlack},
    {.level = 4,
     .world = "Forest",
     .background = "4-background.jpg",
     .platform = "4-platform.jpg",
     .hammer = "4-kladivo.bmp",
     .enemy = "4-enemy1.bmp",
     .wall = "4-murik.bmp",
     .music = "Game Sound Effects/Forest/forest-bcgr.mp3",
     .hammerLanding = "Game Sound Effects/Forest/siska-down.mp3",
     .enemyVoice = "Game Sound Effects/Forest/Grizzly-Bear.mp3",
     .enemyHit = "Game Sound Effects/Forest/Grizzly-hit.mp3",
     .enemyDeath = "Game Sound Effects/Forest/Grizzly-Bear-death.mp3",
     .shot = kShotSound,
     .hammerWidth = 100,
     .enemySize = {.width = 139, .height = 176},
     .enemyBaseLine = 520,
     .wallSize = {.width = 81, .height = 100},
     .wallLift = 0,
     .counterColour = FontColour::clWhite},
    {.level = 5,
     .world = "Dungeon",
     .background = "5-background.jpg",
     .platform = "5-platform.jpg",
     .hammer = "5-kladivo.bmp",
     .enemy = "5-enemy1.bmp",
     .wall = "5-murik.bmp",
     .music = "Game Sound Effects/Dungeon/dungeon-bcgr.mp3",
     .hammerLanding = "Game Sound Effects/Dungeon/trap-down.mp3",
     .enemyVoice = "Game Sound Effects/Dungeon/netopier-voice.mp3",
     .enemyHit = "Game Sound Effects/Dungeon/netopier-death.mp3",
     .enemyDeath = "Game Sound Effects/Dungeon/netopier-death.mp3",
     .shot = kShotSound,
     .hammerWidth = 55,
     .enemySize = {.width = 184, .height = 140},
     .enemyBaseLine = 490,
     .wallSize = {.width = 200, .height = 100},
     .wallLift = 0,
     .counterColour = FontColour::clWhite},
};

// The row of a level, or nullptr for any value outside 1..5 (0 before the first choice).
inline const LevelRow* LevelRowFor(int32_t level) {
  return level >= 1 && level <= kLevelCount ? &kLevels[level - 1] : nullptr;
}

}  // namespace kl
