// The drop from the wall: once the character is wholly beside the wall it sinks to the ground.
#include "player/step_off_wall.h"

#include "form/form.h"
#include "form/poses.h"
#include "player/body.h"

namespace kl {

namespace {

constexpr uint32_t kDropTick = 10;
constexpr int32_t kDropStep = 5;
constexpr int32_t kDropDrift = 3;

// A rising jump or bounce would cancel the sink tick for tick and hang in the air for ever, so
// the character is held from sinking until the rise has turned; then both fall together. Not
// after a hammer hit or a screen advance on the wall: either has put the character on the ground,
// and this tick ends the watch there, also when a jump or a bounce has risen 5 px since, whichever
// of the timers falling due together ticked first.
void Sink(TForm1& f, bool putDown) {
  if (RiseUnderWay(f.state) && !putDown) return;
  f.Postava.Top = Add(f.Postava.Top, kDropStep);
}

}  // namespace

void zoskokTimer(TForm1& f) {
  f.zoskok.SetInterval(kDropTick);
  GameState& s = f.state;
  Sprite& p = f.Postava;
  const Sprite& w = f.murik;
  const bool putDown = s.PutDownOnWall == ByteFlag::On;
  s.PutDownOnWall = ByteFlag::Off;
  if (s.OnWall != Flag::On) return;
  s.StepOffTicks = Add(s.StepOffTicks, 1);
  if (s.WallLanded != ByteFlag::On) return;

  // The latches can only be set by the very first watched tick of a level.
  if (w.Right() <= p.Left && p.Bottom() >= w.Top) {
    if (s.StepOffTicks == 1) s.StepOffRight = ByteFlag::On;
    if (s.StepOffRight == ByteFlag::On) p.Left = Add(p.Left, kDropDrift);
    SetPose(f, Pose::WalkingRight);
    Sink(f, putDown);
  }
  if (p.Right() <= w.Left && p.Bottom() >= w.Top) {
    if (s.StepOffTicks == 1) s.StepOffLeft = ByteFlag::On;
    if (s.StepOffLeft == ByteFlag::On) p.Left = Sub(p.Left, kDropDrift);
    SetPose(f, Pose::WalkingLeft);
    Sink(f, putDown);
  }
  if (p.Bottom() >= f.Platforma.Top) {
    p.Top = Sub(f.Platforma.Top, p.Height);
    if (s.StepOffRight == ByteFlag::On) SetPose(f, Pose::StandingRight);
    if (s.StepOffLeft == ByteFlag::On) SetPose(f, Pose::StandingLeft);
    // Cleared after the pose, so a pose that fails keeps the watch running. JumpFalling is left
    // as it is: a jump this ends waits, falling, for the next jump request.
    s.OnWall = Flag::Off;
    s.Jumping = Flag::Off;
  }
}

}  // namespace kl
