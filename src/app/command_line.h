// What the program does with its arguments. The game itself has no options: only --help and
// --version answer and end, so that a player and a packager can ask what it is.
#pragma once

#include <string>
#include <vector>

namespace kl {

struct CommandLineAnswer {
  bool play = true;  // no arguments: start the game
  int status = 0;    // the exit status when not playing
  std::string out;   // for standard output
  std::string err;   // for standard error
};

// `args` are the arguments after the program's name.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args);

}  // namespace kl
