// Playing in the window: sound, text, the window and its box, the game, and the loop.
#include "platform/sdl/play_in_window.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/game.h"
#include "platform/common/frame_stats.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_video_start.h"
#include "platform/sdl/sdl_window.h"
#include "session/script_runner.h"
#include "session/session_recorder.h"
#include "toolkit/error_report.h"

namespace kl {

namespace {

// KLADIVO_TEST_SEED=N: every level set-up seeds the placement with N instead of the clock, so
// that a scripted run lays out the same screens every time (for tests only).
void ApplyTestSeed(Game& game) {
  const char* seed = std::getenv("KLADIVO_TEST_SEED");
  if (!seed || !*seed) return;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(seed, &end, 10);
  if (*end != '\0' || n > UINT32_MAX) {
    std::cerr << "kladivo: KLADIVO_TEST_SEED is not a number from 0 to 4294967295; ignored" << std::endl;
    return;
  }
  game.FixSeed(static_cast<uint32_t>(n));
}

// The window's frame around the standard client area the game was designed in.
WindowShape DesignedShape(const WindowDesign& design) {
  return {GameWindow::kStandardClientWidth, GameWindow::kStandardClientHeight,
          design.width - GameWindow::kStandardClientWidth, design.height - GameWindow::kStandardClientHeight};
}

// The session to play back, read up to its header; none when it is not one (said, status 2).
bool StartPlayback(Game& game, SessionFiles& sessions, const CommandLineAnswer& answer,
                   std::optional<ScriptRunner>& playback) {
  if (!sessions.Playing()) {
    ApplyTestSeed(game);
    return true;
  }
  playback.emplace(game, sessions.playFrom);
  if (playback->IsSession()) return true;
  const bool bad = playback->Step() == ScriptRunner::Outcome::BadLine;
  std::cerr << "kladivo: " << answer.playback << ": "
            << (bad ? playback->message() : "not a session: its first line is no session header") << std::endl;
  return false;
}

// The game in the shown window until the window closes; the session's verdict as the status.
int PlayGame(Game& game, GameWindow& window, SdlMessageBoxes& boxes, const LoopClock& clock,
             const CommandLineAnswer& answer, SessionFiles& sessions, const ScaleAsked& asked) {
  std::optional<ScriptRunner> playback;
  if (!StartPlayback(game, sessions, answer, playback)) return 2;
  game.Create();
  std::optional<SessionRecorder> recorder;
  if (sessions.Recording()) recorder.emplace(game, sessions.recordTo);
  window.ShowFitted();
  // On Wayland the output's scale is known once the window is shown: it is chosen now.
  if (VideoDriverIs("wayland")) window.FollowOutputScale(asked, DesignedShape(Game::DesignedWindow()));
  if (answer.fullscreen) window.ToggleFullscreen();
  boxes.OwnerShown();
  EventLoop loop(game, window, boxes, clock, window.PresentsFromAnyThread());
  // KLADIVO_FRAME_STATS=1 (for the benchmark): the frames' and timers' figures on exit.
  const bool stats = std::getenv("KLADIVO_FRAME_STATS") != nullptr;
  loop.Measure(stats);
  if (playback) loop.Play(&*playback);
  // Closing the window, SIGINT and SIGTERM all end the loop (SDL turns the signals into a quit).
  loop.Run();
  int status = 0;
  if (recorder) {
    recorder->End();
    if (!recorder->ok()) {
      std::cerr << "kladivo: the session " << answer.record << " could not be written whole" << std::endl;
      status = 1;
    }
  }
  if (playback) status = TellVerdict(*playback, std::cerr, "kladivo: ");
  if (stats) PrintFrameStats(loop.Stats(), game.TimerStatistics(), std::cerr);
  return status;
}

}  // namespace

int PlayInWindow(const CommandLineAnswer& answer, SessionFiles& sessions, const char* program) {
  const WindowDesign design = Game::DesignedWindow();
  const ScaleAsked asked = GameWindow::DesktopScale(answer.scale);
  // On Wayland the output's scale is known only once the window is shown.
  const ScaleChoice scale = VideoDriverIs("wayland") ? ScaleChoice{} : ChooseScale(asked, DesignedShape(design));
  if (!scale.note.empty()) std::cerr << "kladivo: " << scale.note << std::endl;
  int status = 1;
  {
    std::unique_ptr<AudioOutput> audio = OpenSoundOutput(std::cerr);
    TtfText text;
    GameWindow window(design.caption, design.left, design.top, design.width, design.height, scale.scale);
    if (window.ok()) {
      // The game's clock starts with the window: FormCreate runs at time 0.
      LoopClock clock;
      clock.Start();
      SdlMessageBoxes boxes(window.window());
      // A session played back closes its boxes by its own lines: the errors go to the log only.
      ErrorReporter reporter(BoxTitle(program), sessions.Playing() ? nullptr : &boxes, &std::cerr);
      boxes.onClosed = [&reporter, &clock] { reporter.BoxClosed(clock.Now()); };
      {
        const DiskFiles files;
        Game game(*audio, files, reporter, &text);
        status = PlayGame(game, window, boxes, clock, answer, sessions, asked);
        // Closing the window ends every sound still playing.
        audio->CloseAll();
      }
    }
  }
  CloseSoundDevice();
  return status;
}

}  // namespace kl
