// The game's whole memory besides the window's components: one record that every handler shares.
#pragma once

#include <cstdint>

namespace kl {

// A way along the ground. The numbers are the ones the replay's dump prints and `set` reads.
enum class Side : int32_t { None = 0, Right = 1, Left = 2 };

// A yes-or-no field: Off 0, On 1. The rules write only these two; `set` may write any number of
// the field's width, which the dump prints as it is, and each rule's test (== On, != On, == Off)
// then decides as it always has. The byte-wide ones are those the game kept as a Boolean.
enum class Flag : int32_t { Off = 0, On = 1 };
enum class ByteFlag : uint8_t { Off = 0, On = 1 };

// Every field but LevelOpen, in order, as X(type, name, meaning). The record below and its dump by
// name (state/game_state_fields.h) are both made from this one list, so a new field cannot miss
// the dump. The movement flags' valid combinations: MovementFlagsProblem (state/movement_flags.h).
#define KL_GAME_STATE_FIELDS(X)                                                                            \
  X(Side, MoveDirection, "the way a jump or bounce drifts: the last step's, until the landing")            \
  X(Side, StepPose, "a walking pose is on show, on this side, until the jump timer's next tick")           \
  X(Flag, Jumping, "a jump is under way")                                                                  \
  X(Flag, JumpFalling, "the jump has passed its top and comes down")                                       \
  X(Flag, Bouncing, "a trampoline bounce is under way")                                                    \
  X(Flag, BounceFalling, "the bounce has passed its top and comes down")                                   \
  X(Flag, OnWall, "the stay on the wall counts (on it, or in a jump or bounce from it): the drop watches") \
  X(ByteFlag, WallLanded, "the character has landed on the wall since the level started")                  \
  X(int32_t, JumpBaseTop, "the Top a jump or a bounce rises from")                                         \
  X(ByteFlag, StepOffLeft, "the drop drifts left (set by the first watched tick of a level only)")         \
  X(ByteFlag, StepOffRight, "the drop drifts right (set by the first watched tick of a level only)")       \
  X(int32_t, StepOffTicks, "the drop's watched ticks since the level started")                             \
  X(ByteFlag, PutDownOnWall,                                                                               \
    "a hammer hit or a screen advance put the character on the ground while the drop's watch ran: the "    \
    "watch's next tick ends it there, even under a jump or bounce that has risen since")                   \
  X(int32_t, EnemyBaseX, "the left end of the enemy's patrol")                                             \
  X(Flag, EnemyPlaced, "the enemy stands in its patrol (Off: the next patrol tick puts it at its base)")   \
  X(Flag, EnemyAlive, "the enemy lives and patrols")                                                       \
  X(Flag, EnemyReturning, "the enemy walks back, left, to its base")                                       \
  X(Side, BulletDirection, "the bullet's way in flight; None when no bullet flies")                        \
  X(Flag, BulletPlaced, "this shot's bullet has been put at its start point")                              \
  X(int32_t, BulletStartTop, "where this shot's bullet starts: Top")                                       \
  X(int32_t, BulletStartLeft, "where this shot's bullet starts: Left")                                     \
  X(Flag, ShotFired, "a shot has been fired: the flight's ticks move the bullet")                          \
  X(Side, Facing, "the side the character faces, which a shot takes")                                      \
  X(int32_t, CurrentLevel, "the level played, 1 to 5; 0 before the first choice")                          \
  X(int32_t, CoinCount, "the coins picked up, shown by the counter")                                       \
  X(int32_t, MouseX, "where the pointer last moved over the map: x")                                       \
  X(int32_t, MouseY, "where the pointer last moved over the map: y")                                       \
  X(int32_t, ScreenNo, "the screen of the level, 1 to 3 (further only under the map)")                     \
  X(Flag, CoinTaken, "this level's coin has been picked up")

inline constexpr int32_t kLevelCount = 5;

struct GameState {
#define KL_DECLARE_FIELD(type, name, meaning) type name{};
  KL_GAME_STATE_FIELDS(KL_DECLARE_FIELD)
#undef KL_DECLARE_FIELD
  uint8_t LevelOpen[kLevelCount] = {0, 0, 0, 0, 0};  // levels 1..5 at [0..4]; index through LevelOpenAt (form)
};

}  // namespace kl
