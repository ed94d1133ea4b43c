// The session files a start names, opened before any window: a relative path is the player's,
// taken against the folder the player started from (the launcher passes it on as
// KLADIVO_START_DIR, since it starts the game in the folder of its files); a recording is never
// made among the game's own files, nor over any file; a session to play is checked for what it
// is before it is read. A recording that stops before the game does is said once, as it stops.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "session/script_runner.h"
#include "session/session_output.h"
#include "session/session_recorder.h"

namespace kl {

struct SessionFiles {
  std::string recordPath, playPath;  // as the player meant them, made absolute
  std::unique_ptr<SessionOutput> record;
  std::unique_ptr<std::istream> play;
};

// Opens the session to record into and the one to play (either name may be empty). False with
// the reason on `err` in one line: the start ends there, with exit status 2.
bool OpenSessionFiles(const std::string& record, const std::string& play, SessionFiles& files, std::ostream& err);

// Reads up to the playback's first command. False, with the reason on `err` in one line, when
// the file is no session (neither a session's text nor gzip-compressed).
bool StartPlayback(ScriptRunner& playback, const std::string& path, std::ostream& err);

// Says on `err`, once and as it happens, when the recording stops before the game does.
void TellWhenRecordingStops(SessionRecorder& recorder, const std::string& path, std::ostream& err);

}  // namespace kl
