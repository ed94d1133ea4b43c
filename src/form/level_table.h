// Everything that differs between the five levels: pictures, sizes, sounds, the counter's colour.
#pragma once

#include <cstdint>

#include "state/game_state.h"  // kLevelCount
#include "toolkit/label.h"

namespace kl {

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
  int32_t hammerWidth;
  int32_t enemyWidth, enemyHeight, enemyBaseLine;  // enemy Top = base line - height
  int32_t wallHeight, wallWidth;
  int32_t wallLift;  // extra height of the wall above the ground strip (level 2's ledge)
  FontColour counterColour;
};

inline constexpr LevelRow kLevels[kLevelCount] = {
    {1,
     "Cave",
     "1-background.jpg",
     "1-platform.jpg",
     "1-kladivo.bmp",
     "1-enemy1.bmp",
     "1-murik.bmp",
     "Game Sound Effects/Cave/cave-bcgr.mp3",
     "Game Sound Effects/Cave/cencul-down.mp3",
     "Game Sound Effects/Cave/penguin-voice.mp3",
     "Game Sound Effects/Cave/penguin-death.mp3",
     "Game Sound Effects/Cave/penguin-death.mp3",
     55,
     99,
     116,
     520,
     100,
     200,
     0,
     FontColour::clWhite},
    {2,
     "Space",
     "2-background.jpg",
     "2-platform.jpg",
     "2-kladivo.bmp",
     "2-enemy.bmp",
     "2-murik.bmp",
     "Game Sound Effects/Space/space-bcgr.mp3",
     "Game Sound Effects/Space/rocket-down.mp3",
     "Game Sound Effects/Space/ufo-voice.mp3",
     "Game Sound Effects/Space/enemy-hit.mp3",
     "Game Sound Effects/Space/ufo-death.mp3",
     55,
     301,
     116,
     500,
     11,
     200,
     70,
     FontColour::clWhite},
    {3,
     "Beach",
     "3-background.jpg",
     "3-platform.jpg",
     "3-kladivo.bmp",
     "3-enemy1.bmp",
     "3-murik.bmp",
     "Game Sound Effects/Beach/beach-bcgr.mp3",
     "Game Sound Effects/Beach/coconut-down.mp3",
     "Game Sound Effects/Beach/pirat.mp3",
     "Game Sound Effects/Beach/pirat-hit.mp3",
     "Game Sound Effects/Beach/pirat-death.mp3",
     125,
     150,
     140,
     520,
     100,
     298,
     0,
     FontColour::clBlack},
    {4,
     "Forest",
     "4-background.jpg",
     "4-platform.jpg",
     "4-kladivo.bmp",
     "4-enemy1.bmp",
     "4-murik.bmp",
     "Game Sound Effects/Forest/forest-bcgr.mp3",
     "Game Sound Effects/Forest/siska-down.mp3",
     "Game Sound Effects/Forest/Grizzly-Bear.mp3",
     "Game Sound Effects/Forest/Grizzly-hit.mp3",
     "Game Sound Effects/Forest/Grizzly-Bear-death.mp3",
     100,
     139,
     176,
     520,
     100,
     81,
     0,
     FontColour::clWhite},
    {5,
     "Dungeon",
     "5-background.jpg",
     "5-platform.jpg",
     "5-kladivo.bmp",
     "5-enemy1.bmp",
     "5-murik.bmp",
     "Game Sound Effects/Dungeon/dungeon-bcgr.mp3",
     "Game Sound Effects/Dungeon/trap-down.mp3",
     "Game Sound Effects/Dungeon/netopier-voice.mp3",
     "Game Sound Effects/Dungeon/netopier-death.mp3",
     "Game Sound Effects/Dungeon/netopier-death.mp3",
     55,
     184,
     140,
     490,
     100,
     200,
     0,
     FontColour::clWhite},
};

// The row of a level, or nullptr for any value outside 1..5 (0 before the first choice).
inline const LevelRow* LevelRowFor(int32_t level) {
  return level >= 1 && level <= kLevelCount ? &kLevels[level - 1] : nullptr;
}

}  // namespace kl
