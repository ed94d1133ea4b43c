// Virtual controllers attached inside the test drive the real window's loop: the map's pointer
// and click, walking with repeats, the jump, the shot, a pad pulled out while held and another
// plugged in, a pad SDL has no mapping for; the session recorded meanwhile plays back in step.
// And SDL_GAMECONTROLLERCONFIG's mapping is the one a controller is read by.
// (ctest runs these on SDL's dummy video driver; tests/e2e/run.sh again on a real X server.)
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_probe.h"
#include "form/form.h"
#include "platform/game_folder.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_virtual_pads.h"
#include "platform/sdl/sdl_window.h"
#include "session/script_runner.h"
#include "session/session_recorder.h"
#include "support/game_files.h"
#include "toolkit/virtual_keys.h"

namespace kl::test {
namespace {

// A session's input lines: "@T key K", "@T move X Y", "@T press X Y left", ...
struct Input {
  int64_t at;
  std::string verb;
  std::vector<int32_t> args;
};

std::vector<Input> InputOf(const std::string& session) {
  std::vector<Input> lines;
  std::istringstream in(session);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != '@') continue;
    std::istringstream words(line.substr(1));
    Input i;
    words >> i.at >> i.verb;
    if (i.verb != "key" && i.verb != "move" && i.verb != "press" && i.verb != "release") continue;
    for (int32_t v; words >> v;) i.args.push_back(v);
    lines.push_back(i);
  }
  return lines;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::unique_ptr<std::istream> Script(const std::string& lines) { return std::make_unique<std::istringstream>(lines); }

class PadLoop : public InGameFolder {
 protected:
  void SetUp() override {
    InGameFolder::SetUp();
    // The window under a test has no focus (never under the dummy driver).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_Quit();
    InGameFolder::TearDown();
  }
};

// Level 1 chosen from the pad, then: Right held 800 ms, the jump, the shot by button and by
// trigger, the stick left; Right held again as the pad is pulled out; a new pad's jump.
constexpr const char* kPlay = R"(wait 200
attach
attach unmapped
wait 200
press 1 dpleft
release 1 dpleft
wait 50
press 1 dpleft
release 1 dpleft
wait 50
press 1 dpleft
release 1 dpleft
wait 50
press 1 a
release 1 a
wait 300
press 1 dpright
wait 800
release 1 dpright
wait 100
press 1 a
release 1 a
wait 100
press 1 x
release 1 x
wait 100
axis 1 righttrigger 32767
wait 50
axis 1 righttrigger 0
wait 100
axis 1 leftx -30000
wait 50
axis 1 leftx 0
wait 100
press 1 dpright
wait 500
detach 1
wait 800
attach
wait 200
press 3 a
release 3 a
wait 200
quit
)";

// The game in its window with its session recorded, the loop run until `script` quits it.
struct PaddedGame {
  std::ostringstream log, session;
  GameWindow window{"Form1", 268, 128, 1217, 620};
  SdlMessageBoxes boxes{window.window()};
  ErrorReporter reporter{"kladivo", &boxes, &log};
  SilentAudio audio;
  LoopClock clock;
  Game game;
  std::optional<SessionRecorder> recorder;

  explicit PaddedGame(const FileSource& files) : game(audio, files, reporter, nullptr) {
    boxes.onClosed = [this] { reporter.BoxClosed(clock.Now()); };
    game.FixSeed(263);
  }
  // The session as recorded.
  std::string Run(const KeyRepeat& repeat, const char* script) {
    EXPECT_TRUE(window.ok()) << SDL_GetError();
    clock.Start();
    game.Create();
    recorder.emplace(game, session);
    window.ShowFitted();
    boxes.OwnerShown();
    {
      EventLoop loop(game, window, boxes, clock);
      SdlGamepads pads(repeat, log);
      EXPECT_TRUE(pads.Start()) << log.str();
      VirtualPads driver([script] { return Script(script); }, log);
      loop.Pads(&pads, &driver);
      loop.Run();
    }
    recorder->End();
    return session.str();
  }
};

TEST_F(PadLoop, APadPlaysTheRealLoopAndItsSessionPlaysBackInStep) {
  const KeyRepeat repeat{200, 1, 50};
  const DiskFiles files;
  PaddedGame played(files);
  const std::string text = played.Run(repeat, kPlay);
  const std::ostringstream& log = played.log;
  Game& game = played.game;
  EXPECT_EQ(Count(log.str(), "has no mapping and is ignored"), 1u) << log.str();
  EXPECT_EQ(Count(log.str(), "test pad:"), 0u) << log.str();

  const std::vector<Input> input = InputOf(text);
  // The map: the pointer walked to level 1's place, and the click went there after a move.
  size_t i = 0;
  while (i < input.size() && input[i].verb != "press") ++i;
  ASSERT_LT(i, input.size()) << text;
  ASSERT_GE(i, 1u);
  EXPECT_EQ(input[i].args, (std::vector<int32_t>{255, 200}));
  EXPECT_EQ(input[i - 1].verb, "move");
  EXPECT_EQ(input[i - 1].args, (std::vector<int32_t>{255, 200}));
  EXPECT_EQ(GameProbe::Form(game).state.CurrentLevel, 1);

  // In play: the keys as the keyboard's.
  std::vector<int32_t> keys;
  std::vector<int64_t> at;
  for (const Input& k : input) {
    if (k.verb != "key") continue;
    keys.push_back(k.args.at(0));
    at.push_back(k.at);
  }
  size_t k = 0;
  auto run = [&](int32_t key) {
    const size_t from = k;
    while (k < keys.size() && keys[k] == key) ++k;
    return k - from;
  };
  const size_t firstWalk = run(kKeyRight);
  const int64_t walkFrom = at[0];
  EXPECT_GE(firstWalk, 6u) << "a press and its repeats over 800 ms, 200 ms delay, every 50 ms";
  for (size_t n = 1; n < firstWalk; ++n)
    EXPECT_GE(at[n] - walkFrom, repeat.delayMs + int64_t(n - 1) * 50) << "a repeat before its time, the " << n << "th";
  EXPECT_EQ(run(kKeyUp), 1u);
  EXPECT_EQ(run(kKeySpace), 2u) << "the west button, then the trigger";
  EXPECT_EQ(run(kKeyLeft), 1u);
  const size_t secondWalkAt = k;
  EXPECT_GE(run(kKeyRight), 2u) << "held as the pad was pulled out";
  ASSERT_EQ(k + 1, keys.size()) << "after the pad went, only the new pad's jump";
  EXPECT_EQ(keys[k], kKeyUp);
  EXPECT_GE(at[k] - at[k - 1], 800) << "a key went on repeating after its pad was pulled out";
  EXPECT_GT(secondWalkAt, 0u);

  // What the rules were given plays back in step with no pad at all.
  SilentAudio quiet;
  ErrorReporter replayReporter("kladivo", nullptr, nullptr);
  Game replayed(quiet, files, replayReporter, nullptr);
  std::istringstream in(text);
  ScriptRunner runner(replayed, in);
  ASSERT_TRUE(runner.IsSession());
  replayed.Create();
  runner.Run();
  std::ostringstream verdict;
  EXPECT_EQ(TellVerdict(runner, verdict, ""), 0) << verdict.str();
  EXPECT_EQ(GameProbe::Form(replayed).Postava.Left, GameProbe::Form(game).Postava.Left);
}

// Two pads plugged in at once: either walks the pointer and clicks, both play.
TEST_F(PadLoop, TwoPadsAtOnceBothPlay) {
  const DiskFiles files;
  PaddedGame played(files);
  const std::string text = played.Run(KeyRepeat{}, R"(wait 200
attach
attach
wait 200
press 2 dpleft
release 2 dpleft
wait 50
press 1 dpleft
release 1 dpleft
wait 50
press 2 dpleft
release 2 dpleft
wait 50
press 2 a
release 2 a
wait 300
press 1 dpright
release 1 dpright
wait 50
press 2 x
release 2 x
wait 50
press 1 a
release 1 a
wait 50
press 2 dpleft
release 2 dpleft
wait 200
quit
)");
  std::vector<int32_t> keys;
  for (const Input& i : InputOf(text))
    if (i.verb == "key") keys.push_back(i.args.at(0));
  EXPECT_EQ(keys, (std::vector<int32_t>{kKeyRight, kKeySpace, kKeyUp, kKeyLeft})) << text;
  EXPECT_EQ(GameProbe::Form(played.game).state.CurrentLevel, 1);
}

// Level 1's music missing: choosing the level opens the error box, the south button is its OK,
// and the next press is the game's again.
TEST_F(PadLoop, TheSouthButtonIsTheErrorBoxsOk) {
  MemoryFiles files = GameFiles();
  ASSERT_TRUE(files.Remove("Game Sound Effects/Cave/cave-bcgr.mp3"));
  PaddedGame played(files);
  const std::string text = played.Run(KeyRepeat{}, R"(wait 200
attach
wait 200
press 1 dpleft
release 1 dpleft
wait 50
press 1 dpleft
release 1 dpleft
wait 50
press 1 dpleft
release 1 dpleft
wait 50
press 1 a
release 1 a
wait 300
press 1 dpright
release 1 dpright
wait 100
press 1 a
release 1 a
wait 300
press 1 dpright
release 1 dpright
wait 200
quit
)");
  EXPECT_EQ(Count(played.log.str(), "cave-bcgr.mp3"), 1u) << played.log.str();
  const size_t opened = text.find("box-opened"), closed = text.find("box-closed");
  ASSERT_NE(opened, std::string::npos) << text;
  ASSERT_NE(closed, std::string::npos) << "the south button did not close the box";
  EXPECT_FALSE(played.boxes.IsOpen());
  // The box took the Right pressed while it was open; the one after it reached the game.
  EXPECT_EQ(Count(text.substr(opened, closed - opened), " key "), 0u);
  EXPECT_EQ(Count(text.substr(closed), " key 39"), 1u) << text.substr(closed);
}

// A plain joystick (2 axes, 4 buttons) SDL knows no mapping for, with and without one given in
// SDL_GAMECONTROLLERCONFIG: raw button 2 as the south button, the first axis as the D-pad.
TEST_F(PadLoop, SdlGameControllerConfigMapsAPadSdlDoesNotKnow) {
  std::string guid;
  {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    std::ostringstream log;
    VirtualPads probe([] { return Script(""); }, log);
    ASSERT_TRUE(probe.Do("attach unmapped")) << log.str();
    char text[33] = "";
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(0), text, sizeof text);
    guid = text;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  struct Case {
    const char* what;
    std::string config;
    std::vector<PadAction> actions;
    size_t unmappedLines;
  };
  const Case cases[] = {
      {"no mapping", "", {}, 1},
      {"a mapping of the player's",
       guid + ",kladivo test joystick,a:b2,x:b0,dpleft:-a0,dpright:+a0,",
       {{PadAction::Kind::Key, kKeyUp}, {PadAction::Kind::Key, kKeyRight}},
       0},
  };
  for (const Case& c : cases) {
    // Through SDL's own environment calls, which Windows has too; an empty value is no mapping.
    SDL_setenv("SDL_GAMECONTROLLERCONFIG", c.config.c_str(), 1);
    std::ostringstream log;
    std::vector<PadAction> out;
    {
      SdlGamepads pads(KeyRepeat{}, log);
      ASSERT_TRUE(pads.Start());
      VirtualPads driver([] { return Script(""); }, log);
      int64_t now = 1000;
      auto pump = [&] {
        SDL_PumpEvents();
        for (SDL_Event e; SDL_PollEvent(&e);) pads.Handle(e, now, PadScene{}, out);
        now += 100;
      };
      ASSERT_TRUE(driver.Do("attach unmapped"));
      pump();
      for (const char* line : {"press 1 x", "release 1 x", "axis 1 leftx 30000", "axis 1 leftx 0"}) {
        ASSERT_TRUE(driver.Do(line)) << line;
        pump();
      }
      EXPECT_EQ(pads.Opened(), c.config.empty() ? 0u : 1u) << c.what;
    }
    SDL_setenv("SDL_GAMECONTROLLERCONFIG", "", 1);
    EXPECT_EQ(out, c.actions) << c.what;
    EXPECT_EQ(Count(log.str(), "has no mapping and is ignored"), c.unmappedLines) << c.what << ": " << log.str();
  }
}

}  // namespace
}  // namespace kl::test
