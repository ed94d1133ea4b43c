// What the program does with its arguments: how the window shows the scene (its scale, and
// fullscreen), a session to record or to play back, or --help and --version, which answer and
// end, so that a player and a packager can ask what it is. Nothing on the command line changes
// the game's rules.
#pragma once

#include <string>
#include <vector>

namespace kl {

inline constexpr int kMaxScale = 4;  // the largest scale the scene is shown at

struct CommandLineAnswer {
  bool play = true;  // start the game
  int scale = 0;     // --scale N; 0: the desktop's
  bool fullscreen = false;
  std::string record;    // --record SESSION: the file to write the session into
  std::string playback;  // --play SESSION: the session to show
  int status = 0;        // the exit status when not playing
  std::string out;       // for standard output
  std::string err;       // for standard error
};

// `args` are the arguments after the program's name.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args);

}  // namespace kl
