// kladivo: the game in its desktop window. Start-up, the loop, and the end that silences the sound.
// With --record SESSION it writes what the loop delivers to the game into SESSION as it plays;
// with --play SESSION it shows a recorded session and says whether it stayed in step.
//
// Environment switches, for tests only (the game has no settings but how its window shows the scene):
//   KLADIVO_TEST_SEED=N     every level set-up seeds the placement with N instead of the clock,
//                           so that a scripted run lays out the same screens every time.
//   KLADIVO_FRAME_STATS=1   on exit, prints how many frames were composed and shown, how long
//                           composing and showing them took, when the first was shown, and each
//                           timer's ticks and lost periods (bench/run.sh reads it).
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/version.h"
#include "platform/common/command_line.h"
#include "platform/common/utf8_path.h"
#include "platform/os/page_memory.h"
#include "platform/os/program_folder.h"
#include "platform/os/timer_resolution.h"
#include "platform/sdl/desktop_scale.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_video_start.h"
#include "platform/sdl/sdl_window.h"
#include "session/script_runner.h"
#include "session/session_recorder.h"
#include "toolkit/error_report.h"
#include "toolkit/pixel_memory.h"

namespace {

void ApplyTestSeed(kl::Game& game) {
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

double Percentile(std::vector<float> v, double q) {
  if (v.empty()) return 0;
  const size_t k = static_cast<size_t>(q * (v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + k, v.end());
  return v[k];
}

// One line per figure, "kladivo-stats NAME VALUES...", for bench/run.sh to read.
void PrintFrameStats(const kl::FrameStats& s, const std::vector<kl::TimerFigures>& timers) {
  std::cerr << "kladivo-stats frames composed " << s.composed << " shown " << s.presented << " skipped " << s.skipped
            << " waited " << s.waited << "\n"
            << "kladivo-stats loop passes " << s.passes << "\n"
            << "kladivo-stats compose-ms median " << Percentile(s.composeMs, 0.5) << " p95 "
            << Percentile(s.composeMs, 0.95) << "\n"
            << "kladivo-stats present-ms median " << Percentile(s.showMs, 0.5) << " p95 " << Percentile(s.showMs, 0.95)
            << "\n"
            << "kladivo-stats first-frame-unix-ms " << s.firstShownUnixMs << "\n";
  for (const kl::TimerFigures& t : timers) {
    std::cerr << "kladivo-stats timer " << t.name << " ticks " << t.ticks << " missed " << t.missed << "\n";
  }
  std::cerr << std::flush;
}

// Names what is missing when no driver could open a screen.
std::string NoDisplayMessage(const std::string& why) {
  std::string m = "kladivo: cannot open a window (" + why + "). kladivo needs a graphical session: ";
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) {
    m += "neither DISPLAY nor WAYLAND_DISPLAY is set; start it from an X11 or Wayland desktop.";
  } else {
    m += "the display";
    if (display && *display) m += std::string(" DISPLAY=") + display;
    if (wayland && *wayland) m += std::string(" WAYLAND_DISPLAY=") + wayland;
    m += " cannot be opened; start it from an X11 or Wayland desktop.";
  }
  return m;
}

// The scale on Wayland: the flag, else the output's (the shown window's pixels per unit), as far
// as the output has room; the output's size comes in units, the window's room in pixels.
void FollowOutputScale(kl::GameWindow& window, kl::ScaleAsked asked, const kl::WindowShape& shape) {
  const int density = window.Density();
  asked.waylandScale = density;
  asked.screenWidth *= density;
  asked.screenHeight *= density;
  const kl::ScaleChoice choice = kl::ChooseScale(asked, shape);
  if (!choice.note.empty()) std::cerr << "kladivo: " << choice.note << std::endl;
  window.SetScale(choice.scale);
}

}  // namespace

int main(int argc, char** argv) {
  kl::SetPageRequest(kl::RequestPagesPresent);
  const kl::CommandLineAnswer answer = kl::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!answer.play) {
    std::cout << answer.out << std::flush;
    std::cerr << answer.err << std::flush;
    return answer.status;
  }
  // The session files open before any window: a file that cannot be had ends the start at once.
  std::ofstream recordTo;
  if (!answer.record.empty()) {
    recordTo.open(kl::PathFromUtf8(answer.record), std::ios::binary | std::ios::trunc);
    if (!recordTo) {
      std::cerr << "kladivo: cannot write the session " << answer.record << ": " << std::strerror(errno) << std::endl;
      return 2;
    }
  }
  std::ifstream playFrom;
  if (!answer.playback.empty()) {
    playFrom.open(kl::PathFromUtf8(answer.playback), std::ios::binary);
    if (!playFrom) {
      std::cerr << "kladivo: cannot read the session " << answer.playback << ": " << std::strerror(errno) << std::endl;
      return 2;
    }
  }
  // The game's files are read from the working directory: the folder they are in (the session
  // files above were named from the folder the game was started in).
  kl::EnterProgramFolder();
  // The timers keep their 10-ms beat only when the system's sleeps are that fine.
  const kl::FineTimerResolution fineTimers;
  // Wayland ties the window to the installed menu entry (and its icon) by this name.
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kl::kAppId, 0);
  // A click that activates the window still reaches the map, as on the desktop the game was made for.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  std::string why;
  if (!kl::StartVideo(why)) {
    std::cerr << NoDisplayMessage(why) << std::endl;
    SDL_Quit();
    return 1;
  }
  // On X11 the frame is composed in memory and copied into the window's own surface, which goes
  // to the X server directly (shared memory), with no GPU set-up stalling the start. Without this
  // hint SDL would show that surface through OpenGL. Wayland has no such surface: there SDL
  // shows the frame through a texture of its own, and with the hint it gives no surface at all.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && SDL_strcmp(driver, "x11") == 0)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  const kl::WindowDesign design = kl::Game::DesignedWindow();
  const kl::WindowShape shape{kl::GameWindow::kStandardClientWidth, kl::GameWindow::kStandardClientHeight,
                              design.width - kl::GameWindow::kStandardClientWidth,
                              design.height - kl::GameWindow::kStandardClientHeight};
  kl::ScaleAsked asked = kl::ReadDesktopScale(answer.scale);
  // On Wayland the output's scale is known once the window is shown: it is chosen then.
  const bool wayland = driver && SDL_strcmp(driver, "wayland") == 0;
  const kl::ScaleChoice scale = wayland ? kl::ScaleChoice{} : kl::ChooseScale(asked, shape);
  if (!scale.note.empty()) std::cerr << "kladivo: " << scale.note << std::endl;
  TTF_Init();
  SDL_StopTextInput();
  int status = 0;
  {
    std::unique_ptr<kl::AudioOutput> audio = kl::OpenSoundOutput(std::cerr);
    kl::TtfText text;
    kl::GameWindow window(design.caption, design.left, design.top, design.width, design.height, scale.scale);
    if (!window.ok()) {
      status = 1;
    } else {
      // The game's clock starts with the window: FormCreate runs at time 0.
      kl::LoopClock clock;
      clock.Start();
      kl::SdlMessageBoxes boxes(window.window());
      // A session played back closes its boxes by its own lines: the errors go to the log only.
      kl::ErrorReporter reporter(kl::BoxTitle(argv[0]), playFrom.is_open() ? nullptr : &boxes, &std::cerr);
      boxes.onClosed = [&reporter, &clock] { reporter.BoxClosed(clock.Now()); };
      {
        const kl::DiskFiles files;
        kl::Game game(*audio, files, reporter, &text);
        std::optional<kl::ScriptRunner> playback;
        if (playFrom.is_open()) {
          playback.emplace(game, playFrom);
          if (!playback->IsSession()) {
            const bool bad = playback->Step() == kl::ScriptRunner::Outcome::BadLine;
            std::cerr << "kladivo: " << answer.playback << ": "
                      << (bad ? playback->message() : "not a session: its first line is no session header")
                      << std::endl;
            status = 2;
          }
        } else {
          ApplyTestSeed(game);
        }
        if (status == 0) {
          game.Create();
          std::optional<kl::SessionRecorder> recorder;
          if (recordTo.is_open()) recorder.emplace(game, recordTo);
          window.ShowFitted();
          if (wayland) FollowOutputScale(window, asked, shape);
          if (answer.fullscreen) window.ToggleFullscreen();
          boxes.OwnerShown();
          kl::EventLoop loop(game, window, boxes, clock, window.PresentsFromAnyThread());
          const bool stats = std::getenv("KLADIVO_FRAME_STATS") != nullptr;
          loop.Measure(stats);
          if (recorder) loop.Record(&*recorder);
          if (playback) loop.Play(&*playback);
          // Closing the window, SIGINT and SIGTERM all end the loop (SDL turns the signals into a quit).
          loop.Run();
          if (recorder) {
            recorder->End();
            if (!recorder->ok()) {
              std::cerr << "kladivo: the session " << answer.record << " could not be written whole" << std::endl;
              status = 1;
            }
          }
          if (playback) status = kl::TellVerdict(*playback, std::cerr, "kladivo: ");
          if (stats) PrintFrameStats(loop.Stats(), game.TimerStatistics());
        }
        // Closing the window ends every sound still playing.
        audio->CloseAll();
      }
    }
    audio.reset();
  }
  kl::CloseSoundDevice();
  TTF_Quit();
  SDL_Quit();
  return status;
}
