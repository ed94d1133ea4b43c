// Opening the sessions a start names, and telling a recording that stops.
#include "platform/common/session_files.h"

#include <cstdlib>

#include "platform/os/session_file.h"

namespace kl {

bool OpenSessionFiles(const std::string& record, const std::string& play, SessionFiles& files, std::ostream& err) {
  const char* start = std::getenv("KLADIVO_START_DIR");
  const std::string startFolder = start ? start : "";
  std::string problem;
  if (!record.empty()) {
    files.recordPath = PlayerPath(record, startFolder);
    if (InWorkingFolder(files.recordPath))
      problem = "that is the folder of the game's own files; name a file in another folder";
    else
      files.record = CreateSessionFile(files.recordPath, problem);
    if (!files.record) {
      err << "kladivo: cannot write the session " << files.recordPath << ": " << problem << std::endl;
      return false;
    }
  }
  if (!play.empty()) {
    files.playPath = PlayerPath(play, startFolder);
    files.play = OpenSessionToRead(files.playPath, problem);
    if (!files.play) {
      err << "kladivo: cannot read the session " << files.playPath << ": " << problem << std::endl;
      return false;
    }
  }
  return true;
}

bool StartPlayback(ScriptRunner& playback, const std::string& path, std::ostream& err) {
  if (playback.IsSession()) return true;
  const bool bad = playback.Step() == ScriptRunner::Outcome::BadLine;
  if (bad && playback.readFailed()) {
    err << "kladivo: cannot read the session " << path << ": " << playback.message() << std::endl;
    return false;
  }
  err << "kladivo: " << path << " is no session, neither a session's text nor gzip-compressed ("
      << (bad ? playback.message() : "its first line is no session header") << ")" << std::endl;
  return false;
}

void TellWhenRecordingStops(SessionRecorder& recorder, const std::string& path, std::ostream& err) {
  recorder.onStopped = [&err, path](int64_t lastAt, const std::string& why) {
    err << "kladivo: the session " << path << " stops at " << lastAt << " ms of play: " << why
        << "; the game plays on" << std::endl;
  };
}

}  // namespace kl
