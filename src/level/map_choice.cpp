// The level-select map: the hand over open levels, the click that chooses, and completing a level.
#include "level/map_choice.h"

#include "form/common_files.h"
#include "form/form.h"
#include "form/layout.h"
#include "form/map_hot_areas.h"
#include "level/level_setup.h"
#include "toolkit/error.h"

namespace kl {

void mapMouseMove(TForm1& f, int32_t X, int32_t Y) {
  if (!f.map.Visible) return;
  GameState& s = f.state;
  s.MouseX = X;
  s.MouseY = Y;
  for (const HotArea& area : kHotAreas) {
    if (area.Contains(X, Y) && LevelOpenAt(s, area.level) != 0) {
      f.map.cursor = Cursor::crHandPoint;
      return;
    }
  }
  f.map.cursor = Cursor::crDefault;
}

// The choice rests on where the pointer last moved and on the hand it left, not on the click's
// own point: a closed level under a hand that has not been refreshed is chosen again.
void ChooseLevel(TForm1& f) {
  GameState& s = f.state;
  s.CoinTaken = Flag::Off;
  for (const HotArea& area : kHotAreas) {
    if (area.Contains(s.MouseX, s.MouseY) && f.map.cursor == Cursor::crHandPoint) {
      f.map.Visible = false;
      s.CurrentLevel = area.level;
      return;
    }
  }
}

// A click that chose nothing still lays the last level out again under the map.
void mapClick(TForm1& f) {
  ChooseLevel(f);
  SetUpLevel(f);
}

void CompleteLevel(TForm1& f) {
  GameState& s = f.state;
  if (s.ScreenNo != kScreensPerLevel || f.Postava.Left <= kLevelExitLeft) return;
  f.map.Visible = true;
  LevelOpenAt(s, s.CurrentLevel) = 0;
  s.ScreenNo = 1;
  // Level 1 is the last place on the journey: closing it ends the game, whatever else is open.
  if (LevelOpenAt(s, 1) == 0) {
    f.map.Visible = false;
    f.black.LoadPicture(f.files, kEndPicture);
    f.black.Width = kFormWidth;
    f.black.Height = kFormHeight;
    f.black.Top = 0;
    f.black.Left = 0;
  }
}

}  // namespace kl
