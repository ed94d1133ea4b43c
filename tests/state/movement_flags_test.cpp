// The movement flags' combinations: those the rules reach pass, the others are named.
#include <gtest/gtest.h>

#include "state/movement_flags.h"

namespace kl::test {
namespace {

TEST(MovementFlags, TheReachableCombinationsPassAndTheOthersAreNamed) {
  constexpr Flag O = Flag::Off, I = Flag::On;
  struct Case {
    Flag jumping, jumpFalling, bouncing, bounceFalling, onWall;
    const char* problem;
  } cases[] = {
      {O, O, O, O, O, ""},  // on the ground
      {I, O, O, O, I, ""},  // a jump rising from the wall
      {I, I, O, O, O, ""},  // a jump coming down
      {O, I, O, O, O, ""},  // a jump the drop from the wall ended, waiting for the next
      {O, O, I, I, I, ""},  // a bounce coming down, the stay on the wall still counting
      {I, O, O, I, O, ""},  // a jump after a bounce that a level set-up ended
      {I, O, I, O, O, "jumping and bouncing at once"},
      {O, I, I, O, O, "a bounce that carries a falling jump"},
      {O, O, O, O, static_cast<Flag>(2), "OnWall is 2"},
      {static_cast<Flag>(-1), O, O, O, O, "Jumping is -1"},
  };
  for (const Case& c : cases) {
    GameState s;
    s.Jumping = c.jumping;
    s.JumpFalling = c.jumpFalling;
    s.Bouncing = c.bouncing;
    s.BounceFalling = c.bounceFalling;
    s.OnWall = c.onWall;
    EXPECT_EQ(MovementFlagsProblem(s), c.problem);
  }
}

}  // namespace
}  // namespace kl::test
