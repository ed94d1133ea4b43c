// Laying out the next screen once the character has passed the right edge of this one.
#include "level/screen_advance.h"

#include "form/form.h"
#include "form/layout.h"
#include "form/poses.h"
#include "level/placement.h"
#include "toolkit/checked.h"

namespace kl {

void AdvanceScreen(TForm1& f) {
  GameState& s = f.state;
  if (f.Postava.Left <= kScreenExitLeft) return;
  // The third screen of a level is the last: a jump that drifts past the edge there leaves the
  // character where it lands, and the next key press completes the level instead of opening a
  // fourth screen. Before any level has been chosen there is no level to complete, so the hidden
  // scene that keys walk behind the map goes on to a fourth screen and further.
  if (s.ScreenNo == kScreensPerLevel && s.CurrentLevel != 0) return;
  s.ScreenNo = Add(s.ScreenNo, 1);
  f.ZivotEnemy.Visible = true;
  f.ZivotEnemy.Width = kHealthFull;
  f.ImageEnemy.Visible = true;
  f.EnemyTimer.SetEnabled(true);
  f.Postava.Top = Sub(kGroundTop, kPoseHeight);
  f.Postava.Left = kStartLeft;
  // On the ground now: the drop's next tick ends a watch that ran, as after a hammer hit.
  if (s.OnWall == Flag::On) s.PutDownOnWall = ByteFlag::On;
  s.MoveDirection = Side::None;
  PlaceForNewScreen(f);
  s.EnemyAlive = Flag::On;
}

}  // namespace kl
