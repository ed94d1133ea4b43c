// The session files of a start with --record or --play, opened before any window: a file that
// cannot be had ends the start at once.
#pragma once

#include <fstream>
#include <ostream>

#include "platform/common/command_line.h"

namespace kl {

struct SessionFiles {
  std::ofstream recordTo;  // open with --record
  std::ifstream playFrom;  // open with --play

  // Opens the files `answer` names; false, with the reason said on `err`, when one cannot be had.
  bool Open(const CommandLineAnswer& answer, std::ostream& err);
  bool Recording() const { return recordTo.is_open(); }
  bool Playing() const { return playFrom.is_open(); }
};

}  // namespace kl
