// Turning the window into the first screen of the chosen level, after every click on the map.
#include "level/level_setup.h"

#include <string>

#include "form/common_files.h"
#include "form/form.h"
#include "form/layout.h"
#include "form/level_table.h"
#include "form/poses.h"
#include "form/sound_table.h"
#include "level/placement.h"
#include "toolkit/checked.h"

namespace kl {

namespace {

// The pictures, sizes, colour and music that make a level look like itself.
void ApplyLevelRow(TForm1& f, const LevelRow& row) {
  f.Pozadie.LoadPicture(f.files, row.background);
  f.Platforma.LoadPicture(f.files, row.platform);
  f.Kladivo.LoadPicture(f.files, row.hammer);
  f.Kladivo.Width = row.hammerWidth;
  f.ImageEnemy.LoadPicture(f.files, row.enemy);
  f.ImageEnemy.Width = row.enemySize.width;
  f.ImageEnemy.Height = row.enemySize.height;
  f.ImageEnemy.Top = Sub(row.enemyBaseLine, f.ImageEnemy.Height);
  f.murik.LoadPicture(f.files, row.wall);
  f.murik.Height = row.wallSize.height;
  f.murik.Width = row.wallSize.width;
  f.Label1.Color = row.counterColour;
  f.state.ScreenNo = 1;
  PlayEventSound(f, SoundEvent::Music);
}

void LayOutScene(TForm1& f) {
  f.Arrow.LoadPicture(f.files, kTrampolinePicture);
  f.IMGminca.Visible = false;
  f.Pozadie.Top = 0;
  f.Pozadie.Left = 0;
  f.Pozadie.Width = kSceneWidth;
  f.Pozadie.Height = kBackgroundHeight;
  f.Platforma.Top = kGroundTop;
  f.Platforma.Left = 0;
  f.Platforma.Width = kSceneWidth;
  f.Platforma.Height = kGroundHeight;
  f.Kladivo.Top = 0;
  f.Kladivo.Height = kHammerHeight;
  // Taken before the placement, so it keeps the hammer's place from the last screen played.
  f.StojateKladivo.Top = 0;
  f.StojateKladivo.Left = f.Kladivo.Left;
  f.StojateKladivo.Width = f.Kladivo.Width;
  f.StojateKladivo.Height = f.Kladivo.Height;
  f.Postava.Top = Sub(kGroundTop, kPoseHeight);
  f.Postava.Left = kStartLeft;
  f.Postava.Width = kPoseWidth;
  f.Postava.Height = kPoseHeight;
  f.Arrow.Width = kTrampolineSize;
  f.Arrow.Height = kTrampolineSize;
  f.Arrow.Top = kTrampolineTop;
  f.window.SetOuterSize(kFormWidth, kFormHeight);
}

void ResetMovement(GameState& s) {
  s.MoveDirection = Side::None;
  s.StepPose = Side::None;
  s.Jumping = Flag::Off;
  s.JumpFalling = Flag::Off;
  s.Bouncing = Flag::Off;
}

// The wall stands on the ground strip; level 2's ledge hangs above it.
void StandWall(TForm1& f, const LevelRow* row) {
  f.murik.Visible = true;
  f.murik.Top = Sub(f.Platforma.Top, f.murik.Height);
  if (row && row->wallLift != 0) f.murik.Top = Sub(Sub(f.Platforma.Top, f.murik.Height), row->wallLift);
}

void ResetCombatAndSteps(TForm1& f) {
  GameState& s = f.state;
  s.EnemyAlive = Flag::On;
  f.ImageEnemy.Visible = true;
  f.ZivotEnemy.Visible = true;
  f.EnemyTimer.SetEnabled(true);
  s.WallLanded = ByteFlag::Off;
  s.JumpBaseTop = Sub(f.Platforma.Top, f.Postava.Height);
  s.StepOffTicks = 0;
  s.StepOffRight = ByteFlag::Off;
  s.StepOffLeft = ByteFlag::Off;
  s.Facing = Side::Right;
  s.EnemyReturning = Flag::Off;
  s.BulletDirection = Side::None;
  s.BulletPlaced = Flag::Off;
}

// Its Left is left to the enemy's first patrol tick, which centres the bar over the enemy.
void FillHealthBar(TForm1& f) {
  f.ZivotEnemy.LoadPicture(f.files, kHealthBarPicture);
  f.ZivotEnemy.Width = kHealthFull;
  f.ZivotEnemy.Height = kHealthBarHeight;
  f.ZivotEnemy.Top = kHealthBarTop;
}

void ShowCoinCounter(TForm1& f) {
  f.ImgMince.LoadPicture(f.files, kCoinIconPicture);
  f.ImgMince.Top = kCoinIconTop;
  f.ImgMince.Left = kCoinIconLeft;
  f.ImgMince.Width = kCoinIconWidth;
  f.ImgMince.Height = kCoinIconHeight;
  f.Label1.Left = Add(Add(f.ImgMince.Left, f.ImgMince.Width), kCounterGap);
  f.Label1.Top = Add(f.ImgMince.Top, kCounterDrop);
  f.Label1.Caption = "x " + std::to_string(f.state.CoinCount);
}

}  // namespace

// A failing picture or sound stops the set-up where it stands; what was done stays done.
void SetUpLevel(TForm1& f) {
  f.random.Seed(f.fixedSeed ? *f.fixedSeed : f.clockSeed());
  f.window.DoubleBuffered = true;
  SetPose(f, Pose::StandingRight);
  const LevelRow* row = LevelRowFor(f.state.CurrentLevel);
  if (row) ApplyLevelRow(f, *row);
  LayOutScene(f);
  ResetMovement(f.state);
  StandWall(f, row);
  PlaceForLevelStart(f);
  ResetCombatAndSteps(f);
  FillHealthBar(f);
  ShowCoinCounter(f);
}

}  // namespace kl
