// Playing in the window: sound, text, the window and its box, the game, and the loop.
#include "platform/sdl/play_in_window.h"

#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/game.h"
#include "platform/common/frame_stats.h"
#include "platform/common/test_seed.h"
#include "platform/os/desktop_key_repeat.h"
#include "platform/os/signals.h"
#include "platform/os/sound_library_noise.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_video_start.h"
#include "platform/sdl/sdl_virtual_pads.h"
#include "platform/sdl/sdl_window.h"
#include "session/script_runner.h"
#include "session/session_recorder.h"
#include "toolkit/error_report.h"

namespace kl {

namespace {

// KLADIVO_TEST_PAD=FILE: virtual controllers, moved by FILE's lines (for tests only).
std::unique_ptr<VirtualPads> StartTestPads() {
  const char* path = std::getenv("KLADIVO_TEST_PAD");
  if (!path || !*path) return nullptr;
  // The test's window may have no focus: its controllers' events count all the same.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  auto open = [file = std::string(path)]() -> std::unique_ptr<std::istream> {
    auto in = std::make_unique<std::ifstream>(file);
    if (*in) return in;
    std::cerr << "kladivo: KLADIVO_TEST_PAD: cannot read " << file << ": " << std::strerror(errno) << std::endl;
    return nullptr;
  };
  return std::make_unique<VirtualPads>(open, std::cerr);
}

// Game controllers, a held one repeating at the desktop's key-repeat pace. Their layer starts
// before the game's clock does: on Windows that takes a few periods of the 10-ms timers.
struct Controllers {
  Controllers() : real(DesktopRepeat(), std::cerr), test(StartTestPads()), started(real.Start()) {}
  static KeyRepeat DesktopRepeat() {
    const char* driver = SDL_GetCurrentVideoDriver();
    KeyRepeat repeat;
    if (const auto desktop = DesktopKeyRepeat(driver ? driver : ""))
      repeat = {desktop->delayMs, desktop->count, desktop->spanMs};
    return repeat;
  }
  SdlGamepads real;
  const std::unique_ptr<VirtualPads> test;
  const bool started;
};

// The window's frame around the standard client area the game was designed in.
WindowShape DesignedShape(const WindowDesign& design) {
  return {GameWindow::kStandardClientWidth, GameWindow::kStandardClientHeight,
          design.width - GameWindow::kStandardClientWidth, design.height - GameWindow::kStandardClientHeight};
}

// The session to play back, read up to its header; none when it is not one (said, status 2).
bool StartPlayback(Game& game, SessionFiles& sessions, std::optional<ScriptRunner>& playback) {
  if (!sessions.Playing()) {
    ApplyTestSeed(game, std::cerr);
    return true;
  }
  playback.emplace(game, *sessions.playFrom);
  return ReadSessionStart(*playback, sessions.playPath, std::cerr);
}

// The game in the shown window until the window closes; the session's verdict as the status.
int PlayGame(Game& game, GameWindow& window, SdlMessageBoxes& boxes, const LoopClock& clock,
             const CommandLineAnswer& answer, SessionFiles& sessions, const ScaleAsked& asked, Controllers& pads) {
  std::optional<ScriptRunner> playback;
  if (!StartPlayback(game, sessions, playback)) return 2;
  game.Create();
  std::optional<SessionRecorder> recorder;
  if (sessions.Recording()) {
    recorder.emplace(game, *sessions.recordTo);
    TellWhenRecordingStops(*recorder, sessions.recordPath, std::cerr);
  }
  window.ShowFitted();
  // On Wayland the output's scale is known once the window is shown: it is chosen now.
  if (VideoDriverIs("wayland")) window.FollowOutputScale(asked, DesignedShape(Game::DesignedWindow()));
  if (answer.fullscreen) window.ToggleFullscreen();
  boxes.OwnerShown();
  EventLoop loop(game, window, boxes, clock);
  // KLADIVO_FRAME_STATS=1 (for the benchmark): the frames' and timers' figures on exit.
  const bool stats = std::getenv("KLADIVO_FRAME_STATS") != nullptr;
  loop.Measure(stats);
  if (playback) loop.Play(&*playback);
  if (pads.started) loop.Pads(&pads.real, pads.test.get());
  // Closing the window, SIGINT, SIGTERM, SIGHUP and SIGQUIT all end the loop.
  loop.Run();
  int status = 0;
  if (recorder) {
    recorder->End();
    // A failed write was said as it happened.
    if (!recorder->ok()) status = 1;
  }
  if (playback) status = TellVerdict(*playback, std::cerr, "kladivo: ");
  if (stats) PrintFrameStats(loop.Stats(), game.TimerStatistics(), std::cerr);
  return status;
}

}  // namespace

int PlayInWindow(const CommandLineAnswer& answer, SessionFiles& sessions, const char* program) {
  HearEndingSignals();
  QuietSoundLibrary();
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
      Controllers pads;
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
        status = PlayGame(game, window, boxes, clock, answer, sessions, asked, pads);
        // Closing the window ends every sound still playing.
        audio->CloseAll();
      }
    }
  }
  CloseSoundDevice();
  return status;
}

}  // namespace kl
