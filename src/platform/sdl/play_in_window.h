// The game played in its window, from the window's opening to its closing, with the session
// recorded or played back as the command line asked.
#pragma once

#include "platform/common/command_line.h"
#include "platform/sdl/session_files.h"

namespace kl {

// Returns the program's exit status. `program` is the name it was started by (the error box's
// title). The display must be started.
int PlayInWindow(const CommandLineAnswer& answer, SessionFiles& sessions, const char* program);

}  // namespace kl
