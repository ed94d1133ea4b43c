// A level's scene laid out by hand, the same for the movement and the fight tests: the ground strip
// at 520, the 42 x 118 character standing at Left 100, Top 402, facing right, and the wall far to
// the left, where it refuses nothing and nothing lands on it. `PlayerScene` and `CombatScene` put
// the rest where their tests want it.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "combat/enemy_patrol.h"
#include "combat/falling_hammer.h"
#include "combat/shooting.h"
#include "form/poses.h"
#include "player/jump.h"
#include "player/keyboard.h"
#include "player/step_off_wall.h"
#include "player/trampoline_bounce.h"
#include "support/fixtures.h"
#include "toolkit/virtual_keys.h"

namespace kl::test {

inline constexpr int32_t kStandingTop = 402;  // the character's Top on the ground strip

struct Scene : GameFixture {
  Sprite& P = f.Postava;
  Sprite& W = f.murik;
  Sprite& A = f.Arrow;
  Sprite& K = f.Kladivo;
  Sprite& Coin = f.IMGminca;
  Sprite& E = f.ImageEnemy;
  Sprite& Bar = f.ZivotEnemy;
  Sprite& B = f.ImageBullet;

  Scene() {
    errors.clear();  // nothing here looks at what the start reported
    Place(f.Platforma, 0, 520, 1200, 60);
    Place(P, 100, kStandingTop, 42, 118);
    Place(W, -5000, 420, 200, 100);
    s.Facing = Side::Right;
  }
};

// The movement tests' scene: the trampoline far to the left, the hammer high above the window, the
// coin hidden off to the right, and the character with no picture until a pose is set.
struct PlayerScene : Scene {
  PlayerScene() {
    Place(A, -4000, 480, 40, 40);
    Place(K, 600, -500, 55, 50);
    Place(Coin, 2000, 280, 128, 128);
    Coin.Visible = false;
    P.pictureFile.clear();
    s.JumpBaseTop = kStandingTop;
  }

  // The wall of level 1, 3, 4 or 5 (100 high on the ground strip) at the given Left.
  void WallAt(int32_t left, int32_t width = 200) { Place(W, left, 420, width, 100); }
  // Level 2's ledge: 11 high, its top at 439.
  void LedgeAt(int32_t left, int32_t width = 200) { Place(W, left, 439, width, 11); }
  void TrampolineAt(int32_t left) { Place(A, left, 480, 40, 40); }

  // The character standing on top of the wall, as a landing there leaves it.
  void StandOnWall(int32_t left) {
    P.Left = left;
    P.Top = W.Top - P.Height;
    s.OnWall = Flag::On;
    s.WallLanded = ByteFlag::On;
    s.StepOffTicks = 5;  // past the first watched tick
    s.JumpBaseTop = P.Top;
  }

  void Key(uint16_t key) { FormKeyDown(f, key); }
  // Runs a tick handler n times and returns the character's Top after each tick.
  std::vector<int32_t> Ticks(int n, void (*handler)(TForm1&)) {
    std::vector<int32_t> tops;
    for (int i = 0; i < n; ++i) {
      handler(f);
      tops.push_back(P.Top);
    }
    return tops;
  }

  const std::string& Picture() const { return P.pictureFile; }
};

// The fight's scene on the first screen of level 1: the 55 x 159 hammer at the top at 600, a 99-px
// enemy at its base 600 with its full bar, the coin hidden, and no sound opened yet.
struct CombatScene : Scene {
  CombatScene() {
    audio.opened.clear();
    Place(K, 600, 0, 55, 159);
    Place(E, 600, 404, 99, 116);
    Place(Bar, 581, 315, 137, 32);
    Place(Coin, 2000, 64, 25, 25);
    Coin.Visible = false;
    s.CurrentLevel = 1;
    s.ScreenNo = 1;
    s.EnemyAlive = Flag::On;
    s.EnemyPlaced = Flag::On;
    s.EnemyBaseX = 600;
  }

  // Sounds opened since the last call, as (channel, file).
  std::vector<std::pair<int, std::string>> TakeSounds() { return std::exchange(audio.opened, {}); }

  // Fires the bullet and flies it until the flight ends (or `maxTicks` pass).
  void ShootAndFly(int maxTicks = 60) {
    StartShot(f);
    for (int i = 0; i < maxTicks && s.BulletDirection != Side::None; ++i) StrelaTimerTimer(f);
  }
};

// Script lines that lay out the movement tests' scene in a replay (the character at Left 700);
// `extra` follows them.
inline std::string SceneScript(const std::string& extra) {
  std::ostringstream o;
  o << "seed 1\n"
       "set Platforma.Left 0\nset Platforma.Top 520\nset Platforma.Width 1200\nset Platforma.Height 60\n"
       "set Postava.Left 700\nset Postava.Top 402\nset Postava.Width 42\nset Postava.Height 118\n"
       "set murik.Left -5000\nset murik.Top 420\nset murik.Width 200\nset murik.Height 100\n"
       "set Arrow.Left -4000\nset Arrow.Top 480\nset Arrow.Width 40\nset Arrow.Height 40\n"
       "set Kladivo.Left -3000\nset IMGminca.Visible 0\n"
       "set JumpBaseTop 402\nset Facing 1\n"
    << extra;
  return o.str();
}

}  // namespace kl::test
