// A level's scene laid out by hand for the movement tests: ground strip at 520, the 42 x 118
// character standing at Top 402, and the wall, trampoline, hammer and coin out of the way until a
// test puts them somewhere.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "form/poses.h"
#include "player/jump.h"
#include "player/keyboard.h"
#include "player/step_off_wall.h"
#include "player/trampoline_bounce.h"
#include "support/fixtures.h"
#include "toolkit/virtual_keys.h"

namespace kl::test {

struct PlayerScene : GameFixture {
  Sprite& P = f.Postava;
  Sprite& W = f.murik;
  Sprite& A = f.Arrow;
  Sprite& K = f.Kladivo;
  Sprite& C = f.IMGminca;

  PlayerScene() {
    errors.clear();  // nothing here looks at what the start reported
    Place(f.Platforma, 0, 520, 1200, 60);
    Place(P, 100, 402, 42, 118);
    Place(W, -5000, 420, 200, 100);  // far to the left: it refuses nothing and nothing lands on it
    Place(A, -4000, 480, 40, 40);
    Place(K, 600, -500, 55, 50);
    Place(C, 2000, 280, 128, 128);
    C.Visible = false;
    P.pictureFile.clear();
    s.JumpBaseTop = 402;
    s.Facing = 1;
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
    s.OnWall = 1;
    s.WallLanded = 1;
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

// Script lines that lay out the same scene in a replay; `extra` follows them.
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

inline int32_t Num(const Json& dump, const char* sprite, const char* field) {
  return dump["sprites"][sprite][field].get<int32_t>();
}
inline int32_t Field(const Json& dump, const char* name) { return dump["GameState"][name].get<int32_t>(); }

}  // namespace kl::test
