// kladivo: the game in its desktop window. With --record SESSION it writes what the game is given
// into SESSION as it plays; with --play SESSION it shows a recorded session and says whether it
// stayed in step.
//
// Environment switches, for tests only (the game has no settings but how its window shows the scene):
//   KLADIVO_TEST_SEED=N     every level set-up seeds the placement with N instead of the clock,
//                           so that a scripted run lays out the same screens every time.
//   KLADIVO_TEST_PAD=FILE   attaches virtual game controllers and moves them by FILE's lines (a
//                           pipe the test writes as it goes; the commands: sdl_virtual_pads.h),
//                           their events taken also while the window has no focus.
//   KLADIVO_FRAME_STATS=1   on exit, prints how many frames were composed and shown, how long
//                           composing and showing them took, when the first was shown, and each
//                           timer's ticks and lost periods (bench/run.sh reads it).
// On Windows SDL's header renames main to SDL_main, which SDL2main starts with the arguments
// made UTF-8 from the wide command line.
#include <SDL.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/common/command_line.h"
#include "platform/os/page_memory.h"
#include "platform/os/program_folder.h"
#include "platform/os/timer_resolution.h"
#include "platform/sdl/play_in_window.h"
#include "platform/sdl/sdl_video_start.h"
#include "platform/sdl/session_files.h"
#include "toolkit/pixel_memory.h"

int main(int argc, char** argv) {
  kl::SetPageRequest(kl::RequestPagesPresent);
  const kl::CommandLineAnswer answer = kl::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!answer.play) {
    std::cout << answer.out << std::flush;
    std::cerr << answer.err << std::flush;
    return answer.status;
  }
  // 1. The session files, before any window: a file that cannot be had ends the start at once.
  kl::SessionFiles sessions;
  if (!sessions.Open(answer, std::cerr)) return 2;
  // The game's files are read from the working directory: the folder they are in (the session
  // files were named from the folder the game was started in). The timers keep their 10-ms beat
  // only when the system's sleeps are that fine.
  kl::EnterProgramFolder();
  const kl::FineTimerResolution fineTimers;
  // 2. The display.
  std::string why;
  if (!kl::StartDisplay(why)) {
    std::cerr << why << std::endl;
    return 1;
  }
  // 3. The game in its window, until the window closes.
  const int status = kl::PlayInWindow(answer, sessions, argv[0]);
  kl::StopDisplay();
  return status;
}
