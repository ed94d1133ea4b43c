// Session files as the system has them: a path is judged for what it is before a byte is read,
// a session reads the same plain or gzip-compressed, and a recording never goes over a file,
// says a failed write once, at once, and leaves its file ending at its last whole line.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/session_files.h"
#include "script_language/recorded_play.h"
#include "session/line_reader.h"

namespace kl::test {
namespace {

namespace fs = std::filesystem;

// The platform's files as the game opens them for a session (platform/sdl/session_files.cpp).
std::unique_ptr<std::istream> OpenSessionToRead(const std::string& path, std::string& problem) {
  return OpenFileToRead(path, LineReader::kMaxBytes, problem);
}
std::unique_ptr<SessionOutput> CreateSessionFile(const std::string& path, std::string& problem) {
  std::unique_ptr<NewFile> file = CreateNewFile(path, problem);
  return file ? std::make_unique<FileOutput>(std::move(file)) : nullptr;
}

// A folder of its own for each test, removed after it.
struct SessionFolder : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    char name[] = "/tmp/kladivo-session-files.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ReplayResult ReplayFrom(std::istream& in) {
  std::ostringstream out, err;
  ReplayResult r;
  r.status = RunReplay(in, out, err, "kladivo-replay", GameFiles());
  r.err = err.str();
  return r;
}

// The play's recorder writes into `out` instead of its memory.
void RecordInto(RecordedPlay& p, SessionOutput& out) {
  p.recorder.reset();
  p.recorder = std::make_unique<SessionRecorder>(p.game, out);
}

// A few seconds of level 1, recorded through `out`.
void RecordShortPlay(SessionOutput& out, RecordedPlay& p) {
  RecordInto(p, out);
  p.Run(400);
  p.ChooseLevel(1);
  for (int i = 0; i < 6; ++i) {
    p.Key('D');
    p.Run(500);
  }
  p.recorder->End();
}

TEST_F(SessionFolder, APathThatIsNoFileIsRefusedBeforeAByteIsRead) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);  // no writer: opening it must not wait
  fs::create_directory(Path("folder"));
  { std::ofstream(Path("large")) << "session 2 kladivo 1.0.0\n"; }
  fs::resize_file(Path("large"), int64_t{2} << 30);  // sparse: nothing is written
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {Path("folder"), "it is a folder"},          {Path("fifo"), "it is a named pipe, not a file"},
      {"/dev/zero", "it is a device, not a file"}, {Path("large"), "it is 2048 MiB, and a session is at most 64 MiB"},
      {Path("none"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(OpenSessionToRead(c.path, problem), nullptr) << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
  }
}

// The system's read error comes out of the reads as the run's one-line verdict, not as an abort.
TEST(SessionFiles, AReadErrorIsTheRunsVerdict) {
  std::string problem;
  std::unique_ptr<std::istream> in = OpenSessionToRead("/proc/self/mem", problem);
  ASSERT_NE(in, nullptr) << problem;
  ReplayResult r = ReplayFrom(*in);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kladivo-replay: the file cannot be read: Input/output error\n");
}

TEST_F(SessionFolder, ASessionPlaysTheSamePlainAndCompressed) {
  for (const std::string name : {"play.session", "play.session.gz"}) {
    SCOPED_TRACE(name);
    std::string problem;
    std::unique_ptr<SessionOutput> file = CreateSessionFile(Path(name), problem);
    ASSERT_NE(file, nullptr) << problem;
    RecordedPlay p;
    RecordShortPlay(*file, p);
    file.reset();
    const std::string bytes = ReadWhole(Path(name));
    const bool gzip = bytes.size() > 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
    EXPECT_EQ(gzip, name.ends_with(".gz"));
    std::unique_ptr<std::istream> in = OpenSessionToRead(Path(name), problem);
    ASSERT_NE(in, nullptr) << problem;
    ReplayResult r = ReplayFrom(*in);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("in step: "), std::string::npos) << r.err;
  }
}

// Compressed data cut short is a session cut short (a killed game); damaged data is named.
TEST_F(SessionFolder, ACompressedSessionCutOrDamagedIsNamed) {
  std::string problem;
  std::unique_ptr<SessionOutput> file = CreateSessionFile(Path("whole.gz"), problem);
  ASSERT_NE(file, nullptr) << problem;
  RecordedPlay p;
  RecordShortPlay(*file, p);
  file.reset();
  const std::string whole = ReadWhole(Path("whole.gz"));
  { std::ofstream(Path("cut.gz"), std::ios::binary) << whole.substr(0, whole.size() * 2 / 3); }
  std::string damaged = whole;
  damaged[whole.size() - 8] = static_cast<char>(~damaged[whole.size() - 8]);  // the data's check sum
  { std::ofstream(Path("damaged.gz"), std::ios::binary) << damaged; }

  std::unique_ptr<std::istream> cut = OpenSessionToRead(Path("cut.gz"), problem);
  ASSERT_NE(cut, nullptr) << problem;
  ReplayResult c = ReplayFrom(*cut);
  EXPECT_EQ(c.status, 2);
  EXPECT_NE(c.err.find("cut short"), std::string::npos) << c.err;

  std::unique_ptr<std::istream> bad = OpenSessionToRead(Path("damaged.gz"), problem);
  ASSERT_NE(bad, nullptr) << problem;
  ReplayResult d = ReplayFrom(*bad);
  EXPECT_EQ(d.status, 2);
  EXPECT_NE(d.err.find("the file cannot be read past this line: its compressed data is damaged (incorrect data check)"),
            std::string::npos)
      << d.err;
}

TEST_F(SessionFolder, ARecordingNeverGoesOverAFile) {
  { std::ofstream(Path("report.txt")) << "an earlier report\n"; }
  fs::create_symlink(Path("gone"), Path("dangling"));
  fs::create_directory(Path("folder"));
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {Path("report.txt"), "it already exists, and the game records only into a new file"},
      {Path("dangling"), "it already exists, and the game records only into a new file"},
      {Path("folder"), "it is a folder"},
      {Path("no-such-folder/x.session"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(CreateSessionFile(c.path, problem), nullptr) << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
  }
  EXPECT_EQ(ReadWhole(Path("report.txt")), "an earlier report\n");
  EXPECT_FALSE(fs::exists(Path("gone")));
}

// Records into `out` until it fails; the recorder tells the stop once, and the game plays on.
struct StoppedRecording {
  int told = 0;
  int64_t lastAt = -1;
  std::string why;
  int64_t playedTo = 0;
};
StoppedRecording RecordUntilItFails(SessionOutput& out) {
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

TEST(SessionFiles, AWriteThatFailsIsToldOnceAtOnceWithItsReason) {
  std::string problem;
  std::unique_ptr<SessionOutput> full = CreateSessionFile("/dev/full", problem);
  ASSERT_NE(full, nullptr) << problem;
  const StoppedRecording s = RecordUntilItFails(*full);
  EXPECT_EQ(s.told, 1);
  EXPECT_EQ(s.why, "No space left on device");
  EXPECT_EQ(s.lastAt, 0);  // the header itself could not be written
}

// A disk that fills in the middle of a line (a file size limit stands in for it): the file ends
// at its last whole line, which plays back up to there.
TEST_F(SessionFolder, AFileThatFillsEndsAtItsLastWholeLine) {
  std::string problem;
  std::unique_ptr<SessionOutput> file = CreateSessionFile(Path("full.session"), problem);
  ASSERT_NE(file, nullptr) << problem;
  rlimit was{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = was;
  small.rlim_cur = 20000;  // a few seconds of play past the header, cut inside a line
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const StoppedRecording s = RecordUntilItFails(*file);
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, oldSignal);
  file.reset();

  EXPECT_EQ(s.told, 1);
  EXPECT_EQ(s.why, "File too large");
  const std::string written = ReadWhole(Path("full.session"));
  ASSERT_GT(written.size(), 10000u);
  EXPECT_LE(written.size(), 20000u);
  EXPECT_EQ(written.back(), '\n');
  // The last time the file holds is the one told.
  const size_t last = written.rfind("\n@", written.size() - 2) + 2;
  EXPECT_EQ(std::to_string(s.lastAt), written.substr(last, written.find(' ', last) - last));
  EXPECT_LT(s.lastAt, s.playedTo);
  std::istringstream in(written);
  ReplayResult r = ReplayFrom(in);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("stops here without its end line"), std::string::npos) << r.err;
}

// A session about to grow past the most it may hold ends there with its final state and its end
// line, says so once, and plays back whole; the game plays on, unrecorded.
TEST(SessionFiles, ASessionEndsWholeBeforeItGrowsPastTheMostItMayHold) {
  constexpr int64_t kLargest = 6 << 20;  // the recorder keeps 4 MiB for its last pass and the end
  RecordedPlay p;
  std::ostringstream kept;
  StreamOutput out(kept);
  p.recorder.reset();
  p.recorder = std::make_unique<SessionRecorder>(p.game, out, kLargest);
  int told = 0;
  std::string why;
  p.recorder->onStopped = [&](int64_t, const std::string& w) { ++told, why = w; };
  p.Run(400);
  p.ChooseLevel(1);
  for (int pass = 0; pass < 300 && told == 0; ++pass) {
    for (int i = 0; i < 1000; ++i) p.game.MouseMove(-2'000'000'000 + i, 2'000'000'000);
    p.Run(20);
  }
  p.Key('D');
  p.Run(500);
  p.recorder->End();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(why, "it reached 2 MiB, about the most a session holds (6 MiB); it has its end and plays back whole");
  const std::string session = kept.str();
  EXPECT_LE(static_cast<int64_t>(session.size()), kLargest);
  EXPECT_GT(static_cast<int64_t>(session.size()), kLargest - (5 << 20));
  EXPECT_TRUE(session.ends_with(" end\n"));
  EXPECT_EQ(session.find(" key 68\n"), std::string::npos);  // after the end: not recorded
  ReplayResult r = Replay(session);
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(SessionFiles, APathIsThePlayersFromTheFolderTheyStartedIn) {
  EXPECT_EQ(PlayerPath("bug.session", "/home/ana"), "/home/ana/bug.session");
  EXPECT_EQ(PlayerPath("../bug.session", "/home/ana/games"), "/home/ana/games/../bug.session");
  EXPECT_EQ(PlayerPath("/tmp/bug.session", "/home/ana"), "/tmp/bug.session");
  const std::string here = fs::current_path().string();
  EXPECT_EQ(PlayerPath("bug.session", ""), here + "/bug.session");
  EXPECT_TRUE(InWorkingFolder("bug.session"));
  EXPECT_TRUE(InWorkingFolder(here + "/bug.session"));
  EXPECT_FALSE(InWorkingFolder("/no-such-folder/bug.session"));
  EXPECT_EQ(InWorkingFolder("/tmp/bug.session"), here == "/tmp");
}

}  // namespace
}  // namespace kl::test
