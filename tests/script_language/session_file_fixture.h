// What the session files' tests share: a folder of their own, paths in UTF-8 as the game takes
// them on every system, the files opened as the game opens them, and short recorded plays.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/common/utf8_path.h"
#include "platform/sdl/session_files.h"
#include "script_language/recorded_play.h"
#include "session/line_reader.h"
#include "support/unique_tag.h"

namespace kl::test {

namespace fs = std::filesystem;

// The game's paths are UTF-8 everywhere (PathFromUtf8 back); a filesystem path's narrow string
// is not on Windows.
inline std::string Utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// The platform's files as the game opens them for a session (platform/sdl/session_files.cpp).
inline std::unique_ptr<std::istream> OpenSessionToRead(const std::string& path, std::string& problem) {
  return OpenFileToRead(path, LineReader::kMaxBytes, problem);
}
inline std::unique_ptr<SessionOutput> CreateSessionFile(const std::string& path, std::string& problem) {
  std::unique_ptr<NewFile> file = CreateNewFile(path, problem);
  return file ? std::make_unique<FileOutput>(std::move(file)) : nullptr;
}

// A folder of its own for each test, removed after it.
struct SessionFolder : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kladivo-session-files." + UniqueTag());
    ASSERT_TRUE(fs::create_directory(dir)) << Utf8(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // `name` (UTF-8, with / between folders) in the test's folder, as the game is given it.
  std::string Path(const std::string& name) const { return Utf8(dir / PathFromUtf8(name)); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / PathFromUtf8(name), std::ios::binary) << bytes;
  }
};

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline ReplayResult ReplayFrom(std::istream& in) {
  std::ostringstream out, err;
  ReplayResult r;
  r.status = RunReplay(in, out, err, "kladivo-replay", GameFiles());
  r.err = err.str();
  return r;
}

// The play's recorder writes into `out` instead of its memory.
inline void RecordInto(RecordedPlay& p, SessionOutput& out) {
  p.recorder.reset();
  p.recorder = std::make_unique<SessionRecorder>(p.game, out);
}

// A few seconds of level 1, recorded through `out`.
inline void RecordShortPlay(SessionOutput& out, RecordedPlay& p) {
  RecordInto(p, out);
  p.Run(400);
  p.ChooseLevel(1);
  for (int i = 0; i < 6; ++i) {
    p.Key('D');
    p.Run(500);
  }
  p.recorder->End();
}

// Records into `out` until it fails; the recorder tells the stop once, and the game plays on.
struct StoppedRecording {
  int told = 0;
  int64_t lastAt = -1;
  std::string why;
  int64_t playedTo = 0;
};
inline StoppedRecording RecordUntilItFails(SessionOutput& out) {
  StoppedRecording s;
  RecordedPlay p;
  RecordInto(p, out);
  p.recorder->onStopped = [&s](int64_t lastAt, const std::string& why) {
    ++s.told;
    s.lastAt = lastAt;
    s.why = why;
  };
  p.Run(400);
  p.ChooseLevel(1);
  for (int i = 0; i < 40; ++i) {
    p.Key('D');
    p.Run(300);
  }
  p.recorder->End();
  EXPECT_FALSE(p.recorder->ok());
  s.playedTo = p.game.Now();
  EXPECT_EQ(p.form.state.CurrentLevel, 1);  // the game went on to the end
  return s;
}

}  // namespace kl::test
