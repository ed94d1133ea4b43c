// Opening the session files.
#include "platform/common/session_files.h"

#include <cerrno>
#include <cstring>

#include "platform/common/utf8_path.h"

namespace kl {

// Opens the recording first, then the playback, stopping at the first failure; an empty name means
// the file was not asked for and leaves its stream closed.
bool SessionFiles::Open(const CommandLineAnswer& answer, std::ostream& err) {
  if (!answer.record.empty()) {
    // Binary mode keeps Windows from translating line ends in the session's bytes.
    recordTo.open(PathFromUtf8(answer.record), std::ios::binary | std::ios::trunc);
    if (!recordTo) {
      err << "kladivo: cannot write the session " << answer.record << ": " << std::strerror(errno) << std::endl;
      return false;
    }
  }
  if (!answer.playback.empty()) {
    playFrom.open(PathFromUtf8(answer.playback), std::ios::binary);
    if (!playFrom) {
      err << "kladivo: cannot read the session " << answer.playback << ": " << std::strerror(errno) << std::endl;
      return false;
    }
  }
  return true;
}

}  // namespace kl
