// The jump tick: rise, fall and landings, then the screen advance and the pose revert.
#include "player/jump.h"

#include "form/form.h"
#include "form/poses.h"
#include "form/sound_table.h"
#include "level/screen_advance.h"
#include "player/body.h"

namespace kl {

namespace {

constexpr uint32_t kJumpTick = 10;
constexpr uint32_t kRevertTick = 50;  // the tick after a pose revert comes this much later
constexpr int32_t kJumpStep = 5;
constexpr int32_t kJumpDrift = 3;
constexpr int32_t kJumpHeight = 82;

// The drift follows the last walk step; obstacles never refuse it.
void Drift(TForm1& f) {
  if (f.state.MoveDirection == Side::Right) {
    f.Postava.Left = Add(f.Postava.Left, kJumpDrift);
    SetPose(f, Pose::WalkingRight);
  } else if (f.state.MoveDirection == Side::Left) {
    f.Postava.Left = Sub(f.Postava.Left, kJumpDrift);
    SetPose(f, Pose::WalkingLeft);
  }
}

void StandingPoseForDirection(TForm1& f) {
  if (f.state.MoveDirection == Side::Right)
    SetPose(f, Pose::StandingRight);
  else if (f.state.MoveDirection == Side::Left)
    SetPose(f, Pose::StandingLeft);
}

// The first test that holds acts: wall (true overlap), trampoline (touching counts), ground.
void Land(TForm1& f) {
  Sprite& p = f.Postava;
  const Sprite& w = f.murik;
  const Sprite& a = f.Arrow;
  GameState& s = f.state;
  if (w.Right() > p.Left && p.Right() > w.Left && p.Bottom() >= w.Top) {
    p.Top = Sub(w.Top, p.Height);
    StandingPoseForDirection(f);
    s.OnWall = Flag::On;
    s.WallLanded = ByteFlag::On;
    s.Jumping = Flag::Off;
    s.JumpFalling = Flag::Off;
    s.MoveDirection = Side::None;
    s.JumpBaseTop = p.Top;
  } else if (p.Right() >= a.Left && a.Right() >= p.Left && p.Bottom() >= a.Top) {
    // The bounce starts where the jump met the trampoline. The jump is over before the sound
    // opens, so a trampoline sound that cannot be played is reported once and the bounce still
    // runs its course, instead of the jump meeting the trampoline again at every tick.
    s.Bouncing = Flag::On;
    s.Jumping = Flag::Off;
    s.JumpFalling = Flag::Off;
    s.MoveDirection = Side::None;
    PlayEventSound(f, SoundEvent::Trampoline);
  } else if (p.Top >= kGroundLineTop) {
    // From a wall base the last step can overshoot the ground line.
    p.Top = kGroundLineTop;
    s.JumpFalling = Flag::Off;
    s.Jumping = Flag::Off;
    StandingPoseForDirection(f);
    s.MoveDirection = Side::None;
    s.JumpBaseTop = p.Top;
  }
}

void JumpStep(TForm1& f) {
  GameState& s = f.state;
  if (s.JumpFalling == Flag::Off) {
    Drift(f);
    f.Postava.Top = Sub(f.Postava.Top, kJumpStep);
    if (f.Postava.Top <= Sub(s.JumpBaseTop, kJumpHeight)) s.JumpFalling = Flag::On;
  }
  // The tick that passes the apex also takes the first step down.
  if (s.JumpFalling == Flag::On) {
    Drift(f);
    f.Postava.Top = Add(f.Postava.Top, kJumpStep);
    Land(f);
  }
}

// A walking pose lasts until this tick, and the next tick then comes 50 ms later.
void RevertPose(TForm1& f) {
  GameState& s = f.state;
  if (s.StepPose == Side::Right) {
    f.SkokTimer.SetInterval(kRevertTick);
    SetPose(f, Pose::StandingRight);
    s.StepPose = Side::None;
  }
  if (s.StepPose == Side::Left) {
    f.SkokTimer.SetInterval(kRevertTick);
    SetPose(f, Pose::StandingLeft);
    s.StepPose = Side::None;
  }
}

}  // namespace

void SkokTimerTimer(TForm1& f) {
  f.SkokTimer.SetInterval(kJumpTick);
  if (f.state.Jumping == Flag::On) JumpStep(f);
  AdvanceScreen(f);
  RevertPose(f);
}

}  // namespace kl
