// The form behind a Game, for the tests and the replay harness only: a platform never uses it.
#pragma once

#include "app/game.h"
#include "form/form.h"

namespace kl {

struct GameProbe {
  static TForm1& Form(Game& game) { return *game.form_; }
};

}  // namespace kl
