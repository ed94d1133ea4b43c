// The guard around every handler: the one place where an error becomes the player's report, and
// where a programming error is not dressed as one.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "support/fixtures.h"
#include "toolkit/error.h"

namespace kl::test {
namespace {

using GameGuard = GameFixture;

// A click on the cave starts level 1, whose music is the set-up's last step: each case makes that
// sound's open fail in its own way.
TEST_F(GameGuard, TheGameAndMemoryErrorsAreReportedAndTheGameGoesOn) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    std::string shown;
  };
  const Case cases[] = {
      {"the game's own error", [] { throw GameError("Cannot open the music"); }, "Cannot open the music."},
      {"no memory", [] { throw std::bad_alloc(); }, "Out of memory."},
      {"a size no container holds", [] { throw std::length_error("vector::reserve"); }, "Out of memory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    audio.onOpen = [&c](int channel, const std::string&) {
      if (channel == 6) c.fail();
    };
    game.MouseMove(250, 200);
    game.Click(250, 200);
    EXPECT_EQ(errors, std::vector<std::string>{c.shown});
    EXPECT_EQ(s.CurrentLevel, 1) << "what the set-up did before stays done";
    f.map.Visible = true;  // back on the map for the next case
  }
}

TEST_F(GameGuard, AProgrammingErrorIsNotReportedAsTheGamesOwn) {
  audio.onOpen = [](int channel, const std::string&) {
    if (channel == 6) throw std::logic_error("a fault in the code");
  };
  game.MouseMove(250, 200);
  EXPECT_THROW(game.Click(250, 200), std::logic_error);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace kl::test
