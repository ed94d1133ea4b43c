// Every GameState field by its name, for tools that read or write the record by name (replay, tests).
#pragma once

#include <cstdint>
#include <string_view>

#include "state/game_state.h"

namespace kl {

struct GameStateField {
  std::string_view name;
  int32_t GameState::*i32 = nullptr;  // exactly one of the two is set
  uint8_t GameState::*u8 = nullptr;
};

// In declaration order; LevelOpen is not listed here (it is an array, see LevelOpen in GameState).
inline constexpr GameStateField kGameStateFields[] = {
    {"MoveDirection", &GameState::MoveDirection},
    {"StepPose", &GameState::StepPose},
    {"Jumping", &GameState::Jumping},
    {"JumpFalling", &GameState::JumpFalling},
    {"Bouncing", &GameState::Bouncing},
    {"BounceFalling", &GameState::BounceFalling},
    {"OnWall", &GameState::OnWall},
    {"WallLanded", nullptr, &GameState::WallLanded},
    {"JumpBaseTop", &GameState::JumpBaseTop},
    {"StepOffLeft", nullptr, &GameState::StepOffLeft},
    {"StepOffRight", nullptr, &GameState::StepOffRight},
    {"StepOffTicks", &GameState::StepOffTicks},
    {"HitOnWall", nullptr, &GameState::HitOnWall},
    {"EnemyBaseX", &GameState::EnemyBaseX},
    {"EnemyPlaced", &GameState::EnemyPlaced},
    {"EnemyAlive", &GameState::EnemyAlive},
    {"EnemyReturning", &GameState::EnemyReturning},
    {"BulletDirection", &GameState::BulletDirection},
    {"BulletPlaced", &GameState::BulletPlaced},
    {"BulletStartTop", &GameState::BulletStartTop},
    {"BulletStartLeft", &GameState::BulletStartLeft},
    {"ShotFired", &GameState::ShotFired},
    {"Facing", &GameState::Facing},
    {"CurrentLevel", &GameState::CurrentLevel},
    {"CoinCount", &GameState::CoinCount},
    {"MouseX", &GameState::MouseX},
    {"MouseY", &GameState::MouseY},
    {"ScreenNo", &GameState::ScreenNo},
    {"CoinTaken", &GameState::CoinTaken},
};

inline int32_t ReadField(const GameState& s, const GameStateField& f) {
  return f.i32 ? s.*(f.i32) : static_cast<int32_t>(s.*(f.u8));
}

}  // namespace kl
