// The trampoline bounce tick: up until more than 302 px above the jump's base line, then down to
// the ground line, whatever lies there.
#include "player/trampoline_bounce.h"

#include "form/form.h"
#include "form/poses.h"
#include "player/body.h"

namespace kl {

namespace {

constexpr uint32_t kBounceTick = 10;
constexpr int32_t kBounceStep = 5;
constexpr int32_t kBounceDrift = 1;
constexpr int32_t kBounceHeight = 302;

// A drift right keeps whatever picture is on show; a drift left shows the walking-left pose.
void Drift(TForm1& f) {
  if (f.state.MoveDirection == Side::Right) {
    f.Postava.Left = Add(f.Postava.Left, kBounceDrift);
  } else if (f.state.MoveDirection == Side::Left) {
    f.Postava.Left = Sub(f.Postava.Left, kBounceDrift);
    SetPose(f, Pose::WalkingLeft);
  }
}

}  // namespace

void TrampolinaTimerTimer(TForm1& f) {
  f.TrampolinaTimer.SetInterval(kBounceTick);
  GameState& s = f.state;
  Sprite& p = f.Postava;
  if (s.Bouncing != Flag::On) return;
  if (s.BounceFalling == Flag::Off) {
    Drift(f);
    p.Top = Sub(p.Top, kBounceStep);
    if (p.Top < Sub(s.JumpBaseTop, kBounceHeight)) s.BounceFalling = Flag::On;
  }
  if (s.BounceFalling == Flag::On) {
    Drift(f);
    p.Top = Add(p.Top, kBounceStep);
    if (p.Top > kGroundLineTop) p.Top = kGroundLineTop;
    if (p.Top == kGroundLineTop) {
      // The flags go first, so a pose that fails to load still ends the bounce.
      s.BounceFalling = Flag::Off;
      s.Bouncing = Flag::Off;
      s.MoveDirection = Side::None;
      SetPose(f, Pose::StandingRight);
    }
  }
}

}  // namespace kl
