// A level's combat scene laid out by hand: ground strip at 520, the hammer 55 x 159 at the top,
// the wall far away, the character standing at Left 100 and a 99-px enemy with its full bar.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "combat/enemy_patrol.h"
#include "combat/falling_hammer.h"
#include "combat/shooting.h"
#include "support/fixtures.h"

namespace kl::combat_test {

using test::GameFixture;
using test::Json;
using test::Replay;
using test::Place;

struct CombatScene : GameFixture {
  Sprite& K = f.Kladivo;
  Sprite& W = f.murik;
  Sprite& P = f.Postava;
  Sprite& E = f.ImageEnemy;
  Sprite& Bar = f.ZivotEnemy;
  Sprite& B = f.ImageBullet;
  Sprite& Coin = f.IMGminca;

  CombatScene() {
    errors.clear();
    audio.opened.clear();
    Place(f.Platforma, 0, 520, 1200, 60);
    Place(K, 600, 0, 55, 159);
    Place(W, -5000, 420, 200, 100);
    Place(P, 100, 402, 42, 118);
    Place(E, 600, 404, 99, 116);
    Place(Bar, 581, 315, 137, 32);
    Place(Coin, 2000, 64, 25, 25);
    Coin.Visible = false;
    s.CurrentLevel = 1;
    s.ScreenNo = 1;
    s.Facing = 1;
    s.EnemyAlive = 1;
    s.EnemyPlaced = 1;
    s.EnemyBaseX = 600;
  }

  // Sounds opened since the last call, as (channel, file).
  std::vector<std::pair<int, std::string>> TakeSounds() { return std::exchange(audio.opened, {}); }

  // Fires the bullet and flies it until the flight ends (or `maxTicks` pass).
  void ShootAndFly(int maxTicks = 60) {
    StartShot(f);
    for (int i = 0; i < maxTicks && s.BulletDirection != 0; ++i) StrelaTimerTimer(f);
  }
};

inline int32_t Num(const Json& dump, const char* sprite, const char* field) {
  return dump["sprites"][sprite][field].get<int32_t>();
}
inline int32_t Field(const Json& dump, const char* name) { return dump["GameState"][name].get<int32_t>(); }

}  // namespace kl::combat_test
