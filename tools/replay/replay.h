// The game without a window: a script of waits, keys, mouse and set-up commands on a virtual
// clock, answered with JSON lines.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace kl {

// Runs the script; returns the exit status (0, or 2 after a bad script line, which is named on `err`).
int RunReplay(std::istream& script, std::ostream& out, std::ostream& err, const std::string& programName);

}  // namespace kl
