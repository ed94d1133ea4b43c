// FormCreate: the map over the whole window, the window enabled, GameState's start values.
#include "app/form_create.h"

#include "form/common_files.h"
#include "form/form.h"
#include "form/layout.h"
#include "toolkit/error.h"

namespace kl {

namespace {

void InitialiseGameState(GameState& s) {
  s.ScreenNo = 1;
  s.CoinCount = 0;
  s.CurrentLevel = 0;
  for (int n = 1; n <= kLevelCount; ++n) LevelOpenAt(s, n) = 1;
}

}  // namespace

void FormCreate(TForm1& f) {
  f.map.Enabled = true;
  // A map picture that cannot be read, or that there is no memory for, must not leave a disabled
  // window with no state: the error is raised only after the remaining steps have run.
  const std::optional<GameError> mapError = Attempt([&f] { f.map.LoadPicture(f.files, kMapPicture); });
  f.map.Left = 0;
  f.map.Top = 0;
  f.map.Height = kFormHeight;
  f.map.Width = kFormWidth;
  f.window.Enabled = true;
  f.window.Height = kFormHeight;
  f.window.Width = kFormWidth;
  InitialiseGameState(f.state);
  if (mapError) throw *mapError;
}

}  // namespace kl
