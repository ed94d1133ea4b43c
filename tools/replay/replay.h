// The game without a window: a script of waits, keys, mouse and set-up commands on a virtual
// clock, answered with JSON lines.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "toolkit/file_source.h"

namespace kl {

// Runs the script on the game's files in `files`; returns the exit status (0, or 2 after a bad
// script line, which is named on `err`).
int RunReplay(std::istream& script, std::ostream& out, std::ostream& err, const std::string& programName,
              const FileSource& files);

}  // namespace kl
