// Opening the session files, and telling a recording that stops.
#include "platform/sdl/session_files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kl {

std::unique_ptr<std::istream> OpenSessionToRead(const std::string& path, std::string& problem) {
  return OpenFileToRead(path, LineReader::kMaxBytes, problem);
}

std::unique_ptr<SessionOutput> CreateSessionFile(const std::string& path, std::string& problem) {
  std::unique_ptr<NewFile> file = CreateNewFile(path, problem);
  return file ? std::make_unique<FileOutput>(std::move(file)) : nullptr;
}

bool SessionFiles::Open(const CommandLineAnswer& answer, std::ostream& err) {
  const char* start = std::getenv("KLADIVO_START_DIR");
  const std::string startFolder = start ? start : "";
  std::string problem;
  if (!answer.record.empty()) {
    recordPath = PlayerPath(answer.record, startFolder);
    const bool ours = InWorkingFolder(recordPath);
    if (ours)
      problem = "that is the folder of the game's own files; name a file in another folder";
    else
      recordTo = CreateSessionFile(recordPath, problem);
    std::error_code ignored;
    if (!recordTo && (ours || std::filesystem::symlink_status(recordPath, ignored).type() !=
                                  std::filesystem::file_type::not_found)) {
      // Refused: something of the player's is there (or the game's own files), and stays as it was.
      err << "kladivo: cannot write the session " << recordPath << ": " << problem << std::endl;
      return false;
    }
    if (!recordTo) {
      // The system would not make the file (a folder that is not there or not the player's):
      // said with where and why, and the game still plays.
      err << "kladivo: cannot write the session " << recordPath << ": " << problem
          << "; the game plays without recording" << std::endl;
    }
  }
  if (!answer.playback.empty()) {
    playPath = PlayerPath(answer.playback, startFolder);
    playFrom = OpenSessionToRead(playPath, problem);
    if (!playFrom) {
      err << "kladivo: cannot read the session " << playPath << ": " << problem << std::endl;
      return false;
    }
  }
  return true;
}

bool ReadSessionStart(ScriptRunner& playback, const std::string& path, std::ostream& err) {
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
    err << "kladivo: the session " << path << " stops at " << lastAt << " ms of play: " << why << "; the game plays on"
        << std::endl;
  };
}

}  // namespace kl
