// The game's whole memory besides the window's components: one record that every handler shares.
#pragma once

#include <cstdint>

namespace kl {

struct GameState {
  int32_t MoveDirection = 0;   // 0 none, 1 right, 2 left: drift of a jump or bounce
  int32_t StepPose = 0;        // a walking pose is on show and must be reverted: 0, 1 right, 2 left
  int32_t Jumping = 0;
  int32_t JumpFalling = 0;
  int32_t Bouncing = 0;
  int32_t BounceFalling = 0;
  int32_t OnWall = 0;
  uint8_t WallLanded = 0;
  int32_t JumpBaseTop = 0;
  uint8_t StepOffLeft = 0;
  uint8_t StepOffRight = 0;
  int32_t StepOffTicks = 0;
  // The hammer put the character on the ground while the drop's watch ran: the watch's next tick
  // ends it there, even under a jump asked for on the wall that has begun to rise since.
  uint8_t HitOnWall = 0;
  int32_t EnemyBaseX = 0;
  int32_t EnemyPlaced = 0;
  int32_t EnemyAlive = 0;
  int32_t EnemyReturning = 0;
  int32_t BulletDirection = 0;
  int32_t BulletPlaced = 0;
  int32_t BulletStartTop = 0;
  int32_t BulletStartLeft = 0;
  int32_t ShotFired = 0;
  int32_t Facing = 0;
  int32_t CurrentLevel = 0;
  int32_t CoinCount = 0;
  int32_t MouseX = 0;
  int32_t MouseY = 0;
  int32_t ScreenNo = 0;
  int32_t CoinTaken = 0;
  uint8_t LevelOpen[5] = {0, 0, 0, 0, 0};  // levels 1..5 at [0..4]; index through LevelOpenAt (form)
};

}  // namespace kl
