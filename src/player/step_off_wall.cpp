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
  const bool putDown = s.PutDownOnWall == 1;
  s.PutDownOnWall = 0;
  if (s.OnWall != 1) return;
  s.StepOffTicks = Add(s.StepOffTicks, 1);
  if (s.WallLanded != 1) return;

  // The latches can only be set by the very first watched tick of a level.
  if (w.Right() <= p.Left && p.Bottom() >= w.Top) {
    if (s.StepOffTicks == 1) s.StepOffRight = 1;
    if (s.StepOffRight == 1) p.Left = Add(p.Left, kDropDrift);
    SetPose(f, Pose::WalkingRight);
    Sink(f, putDown);
  }
  if (p.Right() <= w.Left && p.Bottom() >= w.Top) {
    if (s.StepOffTicks == 1) s.StepOffLeft = 1;
    if (s.StepOffLeft == 1) p.Left = Sub(p.Left, kDropDrift);
    SetPose(f, Pose::WalkingLeft);
    Sink(f, putDown);
  }
  if (p.Bottom() >= f.Platforma.Top) {
    p.Top = Sub(f.Platforma.Top, p.Height);
    if (s.StepOffRight == 1) SetPose(f, Pose::StandingRight);
    if (s.StepOffLeft == 1) SetPose(f, Pose::StandingLeft);
    // Cleared after the pose, so a pose that fails keeps the watch running. JumpFalling is left
    // as it is: a jump this ends waits, falling, for the next jump request.
    s.OnWall = 0;
    s.Jumping = 0;
  }
}

}  // namespace kl
