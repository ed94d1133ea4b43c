// The key handler: every key-down event, auto-repeats included, runs all seven steps in order.
#include "player/keyboard.h"

#include <string>

#include "combat/shooting.h"
#include "form/form.h"
#include "form/layout.h"
#include "form/poses.h"
#include "form/sound_table.h"
#include "level/map_choice.h"
#include "player/body.h"
#include "toolkit/virtual_keys.h"

namespace kl {

namespace {

// Letters match on the low byte, so the letter key alone; arrows and Space on the whole code.
bool IsJumpKey(uint16_t key) { return (key & 0xFF) == kKeyW || key == kKeyUp; }
bool IsRightKey(uint16_t key) { return (key & 0xFF) == kKeyD || key == kKeyRight; }
bool IsLeftKey(uint16_t key) { return (key & 0xFF) == kKeyA || key == kKeyLeft; }

bool StandingOnGround(const TForm1& f) { return f.Postava.Bottom() == f.Platforma.Top; }

// The wall stops a walk on the ground 1 to 10 px short of it; the trampoline lets a step from a
// gap of exactly 10 end in contact. Whenever the character's bottom is at or above the obstacle's
// top nothing is refused, so it walks freely on the wall and high in the air.
bool RefusesRightStep(const TForm1& f, const Sprite& o, bool isWall) {
  const Sprite& p = f.Postava;
  if (!(p.Bottom() > o.Top)) return false;
  if (!(o.Right() > p.Left)) return false;
  const int32_t reach = Add(p.Right(), kWalkStep);
  const bool clear = isWall ? reach < o.Left : reach <= o.Left;
  return !(StandingOnGround(f) && clear);
}

bool RefusesLeftStep(const TForm1& f, const Sprite& o) {
  const Sprite& p = f.Postava;
  if (!(p.Bottom() > o.Top)) return false;
  if (!(o.Right() > Sub(p.Left, kWalkStep))) return false;
  return !(StandingOnGround(f) && p.Right() <= o.Left);
}

void StepRight(TForm1& f) {
  if (RefusesRightStep(f, f.murik, true) || RefusesRightStep(f, f.Arrow, false)) return;
  SetPose(f, Pose::WalkingRight);
  f.Postava.Left = Add(f.Postava.Left, kWalkStep);
  f.state.MoveDirection = Side::Right;
  f.state.StepPose = Side::Right;
  f.state.Facing = Side::Right;
}

void StepLeft(TForm1& f) {
  if (RefusesLeftStep(f, f.murik) || RefusesLeftStep(f, f.Arrow)) return;
  SetPose(f, Pose::WalkingLeft);
  f.Postava.Left = Sub(f.Postava.Left, kWalkStep);
  f.state.MoveDirection = Side::Left;
  f.state.StepPose = Side::Left;
  f.state.Facing = Side::Left;
}

// The hammer catches a character widened by 5 px each side once the hammer's top is below a fixed
// line; the character's own height in the air does not matter.
constexpr int32_t kHammerReach = 5;
constexpr int32_t kHammerHitLine = 360;  // less the character's height

void HammerHit(TForm1& f) {
  const Sprite& p = f.Postava;
  const Sprite& k = f.Kladivo;
  if (k.Left < Add(p.Right(), kHammerReach) && k.Right() > Sub(p.Left, kHammerReach) &&
      k.Top > Sub(kHammerHitLine, p.Height)) {
    f.Postava.Left = kStartLeft;
    f.Postava.Top = kGroundLineTop;
    if (f.state.OnWall == Flag::On) f.state.PutDownOnWall = ByteFlag::On;
  }
}

// Touching counts unless the coin's bottom is 25 px or more above the character's top.
constexpr int32_t kCoinReachAbove = 25;

void CoinPickUp(TForm1& f) {
  const Sprite& p = f.Postava;
  const Sprite& c = f.IMGminca;
  GameState& s = f.state;
  if (c.Right() > p.Left && p.Right() > c.Left && c.Bottom() > Sub(p.Top, kCoinReachAbove) && c.Visible &&
      s.CoinTaken == Flag::Off) {
    f.IMGminca.Visible = false;
    s.CoinCount = Add(s.CoinCount, 1);
    s.CoinTaken = Flag::On;
    PlayEventSound(f, SoundEvent::CoinPickup);
    f.Label1.Caption = "x " + std::to_string(s.CoinCount);
  }
}

}  // namespace

void FormKeyDown(TForm1& f, uint16_t Key) {
  if (IsJumpKey(Key) && f.state.Bouncing == Flag::Off) {
    f.SkokTimer.SetEnabled(true);  // it always runs; the flag is what its next tick reads
    f.state.Jumping = Flag::On;
  }
  if (IsRightKey(Key)) StepRight(f);
  if (IsLeftKey(Key)) StepLeft(f);
  HammerHit(f);
  if (Key == kKeySpace) StartShot(f);
  CoinPickUp(f);
  CompleteLevel(f);
}

}  // namespace kl
