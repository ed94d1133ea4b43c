// Shooting: the shot at a Space key press, and the one bullet's flight, its hits, the enemy's
// death and the coin it leaves on the third screen.
#include "combat/shooting.h"

#include <optional>

#include "form/common_files.h"
#include "form/form.h"
#include "form/layout.h"
#include "form/sound_table.h"
#include "toolkit/checked.h"
#include "toolkit/error.h"

namespace kl {

namespace {

constexpr int32_t kBulletStep = 20;
constexpr int32_t kHitDamage = 43;  // a full bar of 137 takes three hits: 94, 51, dead
constexpr int32_t kRightmostBullet = 1100;
constexpr int32_t kCoinTop = 280;
// The dropped coin's rectangle, which the pick-up test uses, depends on the killing bullet's way.
constexpr int32_t kCoinWidthFromRight = 287;
constexpr int32_t kCoinWidthFromLeft = kCoinSize;

void EndFlight(TForm1& f) {
  f.ImageBullet.Visible = false;
  f.state.BulletDirection = Side::None;
}

// Shows the bullet at its flight size. Its picture is read only on the tick that puts it at its
// start point, once per shot: a picture that cannot be read is then reported once and the shot
// is over, instead of failing again on every tick of a flight that could never end.
void ShowBullet(TForm1& f, const char* picture) {
  Sprite& bullet = f.ImageBullet;
  bullet.Visible = true;
  if (f.state.BulletPlaced == Flag::Off) {
    if (const auto failure = Attempt([&] { bullet.LoadPicture(f.files, picture); })) {
      EndFlight(f);
      throw *failure;
    }
  }
  bullet.Transparent = true;
  bullet.Width = kBulletWidth;
  bullet.Height = kBulletHeight;
  if (f.state.BulletPlaced == Flag::Off) {
    bullet.Left = f.state.BulletStartLeft;
    bullet.Top = f.state.BulletStartTop;
    f.state.BulletPlaced = Flag::On;
  }
}

void EnemyDies(TForm1& f, int32_t coinWidth) {
  GameState& s = f.state;
  f.ZivotEnemy.Width = 0;
  f.ZivotEnemy.Visible = false;
  f.ImageEnemy.Visible = false;
  if (s.ScreenNo == kScreensPerLevel) f.IMGminca.Visible = true;  // the coin shows on the last screen
  f.IMGminca.Left = f.ImageEnemy.Left;
  // A coin picture that cannot be read must not leave a half-dead enemy that walks on with an
  // empty bar: the death is completed first and the failure reported after it.
  const std::optional<GameError> coinFailure = Attempt([&f] { f.IMGminca.LoadPicture(f.files, kCoinPicture); });
  f.IMGminca.Top = kCoinTop;
  s.EnemyAlive = Flag::Off;
  f.IMGminca.Width = coinWidth;
  f.IMGminca.Height = kCoinSize;
  f.EnemyTimer.SetEnabled(false);
  if (s.CoinTaken == Flag::On) f.IMGminca.Visible = false;
  if (!coinFailure) {
    PlayEventSound(f, SoundEvent::EnemyDeath);
    return;
  }
  // The coin's picture was wanted first, so its failure is the one the player sees, even when the
  // death sound cannot be played either (or there is no memory left for it).
  (void)Attempt([&f] { PlayEventSound(f, SoundEvent::EnemyDeath); });
  throw *coinFailure;
}

void HitEnemy(TForm1& f, int32_t coinWidth) {
  EndFlight(f);
  const int32_t left = Sub(f.ZivotEnemy.Width, kHitDamage);
  if (left > kHitDamage) {
    // The bar keeps its Left, so it loses its right end.
    f.ZivotEnemy.Width = left;
    PlayEventSound(f, SoundEvent::EnemyHit);
  } else {
    EnemyDies(f, coinWidth);
  }
}

}  // namespace

void StartShot(TForm1& f) {
  GameState& s = f.state;
  PlayEventSound(f, SoundEvent::Shot);
  s.ShotFired = Flag::On;
  // There is one bullet: a shot while it flies puts it back at the character on the next tick.
  s.BulletPlaced = Flag::Off;
  f.StrelaTimer.SetEnabled(true);
  // With no facing yet (before the first level) the shot sounds but fires nothing.
  if (s.Facing == Side::Right) {
    s.BulletDirection = Side::Right;
    s.BulletStartTop = Add(f.Postava.Top, Half(f.Postava.Height));
    s.BulletStartLeft = Add(f.Postava.Left, f.Postava.Width);
  }
  if (s.Facing == Side::Left) {
    s.BulletDirection = Side::Left;
    s.BulletStartTop = Add(f.Postava.Top, Half(f.Postava.Height));
    s.BulletStartLeft = f.Postava.Left;
  }
}

void StrelaTimerTimer(TForm1& f) {
  GameState& s = f.state;
  if (s.ShotFired != Flag::On) return;

  // The hit test looks only at the bullet's leading edge against the enemy's near edge: an enemy
  // behind the shooter is hit at once, and a dead, hidden enemy still stops bullets and dies again.
  if (s.BulletDirection == Side::Right) {
    ShowBullet(f, kBulletRightPicture);
    Sprite& bullet = f.ImageBullet;
    bullet.Left = Add(bullet.Left, kBulletStep);
    if (Add(bullet.Left, bullet.Width) > f.ImageEnemy.Left) HitEnemy(f, kCoinWidthFromRight);
    if (bullet.Left > kRightmostBullet) EndFlight(f);
  }
  if (s.BulletDirection == Side::Left) {
    ShowBullet(f, kBulletLeftPicture);
    Sprite& bullet = f.ImageBullet;
    bullet.Left = Sub(bullet.Left, kBulletStep);
    if (Add(f.ImageEnemy.Left, f.ImageEnemy.Width) > bullet.Left) HitEnemy(f, kCoinWidthFromLeft);
    if (Add(bullet.Left, bullet.Width) < 0) EndFlight(f);
  }
}

}  // namespace kl
