// The session files of a start with --record or --play, opened before any window: a file that
// cannot be had ends the start at once. A relative path is the player's, taken against the
// folder the player started from (the launcher passes it on as KLADIVO_START_DIR, since it starts
// the game in the folder of its files); a recording is never made among the game's own files,
// nor over any file; a session to play is checked for what it is before it is read. A recording
// that stops before the game does is said once, as it stops.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "platform/common/command_line.h"
#include "platform/os/session_file.h"
#include "session/script_runner.h"
#include "session/session_recorder.h"

namespace kl {

// A new file as the recorder's output.
class FileOutput : public SessionOutput {
 public:
  explicit FileOutput(std::unique_ptr<NewFile> file) : file_(std::move(file)) {}
  bool Write(std::string_view lines) override { return file_->Write(lines); }
  bool Close() override { return file_->Close(); }
  std::string Failure() const override { return file_->Failure(); }

 private:
  std::unique_ptr<NewFile> file_;
};

// A session or script opened to read, no larger than a session may be (LineReader::kMaxBytes).
std::unique_ptr<std::istream> OpenSessionToRead(const std::string& path, std::string& problem);
// A new file to record a session into (gzip-compressed for a name ending in ".gz").
std::unique_ptr<SessionOutput> CreateSessionFile(const std::string& path, std::string& problem);

struct SessionFiles {
  std::string recordPath, playPath;         // as the player meant them, made absolute
  std::unique_ptr<SessionOutput> recordTo;  // open with --record
  std::unique_ptr<std::istream> playFrom;   // open with --play

  // Opens the files `answer` names; false, with the reason said on `err` in one line, when one
  // cannot be had: a session to play that cannot be read, or a recording refused (a file of the
  // player's already there, the game's own folder). A recording the system will not create (no
  // such folder, no right to write there) is said, and the game plays without recording.
  bool Open(const CommandLineAnswer& answer, std::ostream& err);
  bool Recording() const { return recordTo != nullptr; }
  bool Playing() const { return playFrom != nullptr; }
};

// Reads up to the playback's first command. False, with the reason on `err` in one line, when
// the file is no session (neither a session's text nor gzip-compressed) or cannot be read.
bool ReadSessionStart(ScriptRunner& playback, const std::string& path, std::ostream& err);

// Says on `err`, once and as it happens, when the recording stops before the game does.
void TellWhenRecordingStops(SessionRecorder& recorder, const std::string& path, std::ostream& err);

}  // namespace kl
