// The game's whole memory besides the window's components: one record that every handler shares.
#pragma once

#include <cstdint>

namespace kl {

// Every field but LevelOpen, in order, as X(type, name). The record below and its dump by name
// (state/game_state_fields.h) are both made from this one list, so a new field cannot miss the dump.
#define KL_GAME_STATE_FIELDS(X)                                                                      \
  X(int32_t, MoveDirection) /* 0 none, 1 right, 2 left: drift of a jump or bounce */                 \
  X(int32_t, StepPose)      /* a walking pose is on show and must be reverted: 0, 1 right, 2 left */ \
  X(int32_t, Jumping)                                                                                \
  X(int32_t, JumpFalling)                                                                            \
  X(int32_t, Bouncing)                                                                               \
  X(int32_t, BounceFalling)                                                                          \
  X(int32_t, OnWall)                                                                                 \
  X(uint8_t, WallLanded)                                                                             \
  X(int32_t, JumpBaseTop)                                                                            \
  X(uint8_t, StepOffLeft)                                                                            \
  X(uint8_t, StepOffRight)                                                                           \
  X(int32_t, StepOffTicks)                                                                           \
  /* A hammer hit or a screen advance put the character on the ground while the drop's watch */      \
  /* ran: the watch's next tick ends it there, even under a jump or bounce that has risen since. */  \
  X(uint8_t, PutDownOnWall)                                                                          \
  X(int32_t, EnemyBaseX)                                                                             \
  X(int32_t, EnemyPlaced)                                                                            \
  X(int32_t, EnemyAlive)                                                                             \
  X(int32_t, EnemyReturning)                                                                         \
  X(int32_t, BulletDirection)                                                                        \
  X(int32_t, BulletPlaced)                                                                           \
  X(int32_t, BulletStartTop)                                                                         \
  X(int32_t, BulletStartLeft)                                                                        \
  X(int32_t, ShotFired)                                                                              \
  X(int32_t, Facing)                                                                                 \
  X(int32_t, CurrentLevel)                                                                           \
  X(int32_t, CoinCount)                                                                              \
  X(int32_t, MouseX)                                                                                 \
  X(int32_t, MouseY)                                                                                 \
  X(int32_t, ScreenNo)                                                                               \
  X(int32_t, CoinTaken)

inline constexpr int32_t kLevelCount = 5;

struct GameState {
#define KL_DECLARE_FIELD(type, name) type name = 0;
  KL_GAME_STATE_FIELDS(KL_DECLARE_FIELD)
#undef KL_DECLARE_FIELD
  uint8_t LevelOpen[kLevelCount] = {0, 0, 0, 0, 0};  // levels 1..5 at [0..4]; index through LevelOpenAt (form)
};

}  // namespace kl
