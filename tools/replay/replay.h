// The game without a window: a script of waits, keys, mouse and set-up commands on a virtual
// clock, answered with JSON lines; or a session the game recorded, played back and checked.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "toolkit/file_source.h"

namespace kl {

// Runs the script on the game's files in `files`; returns the exit status: 0; 2 after a bad line, which is named on
// `err`. A session: 0 when every checkpoint matched up to its end line, 1 at the first that did not (named on `err`
// with the values that differ), 2 for a bad or cut file.
int RunReplay(std::istream& script, std::ostream& out, std::ostream& err, const std::string& programName,
              const FileSource& files);

}  // namespace kl
