// Session files on a POSIX system: a named pipe or a device is refused before a byte is read, a
// read error of the system is the run's verdict, a recording never goes through a dangling link,
// and a write the system refuses (a full device, a file-size limit) is told once while the file
// ends at its last whole line; a player's path is taken from the folder the player started in.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "script_language/session_file_fixture.h"

namespace kl::test {
namespace {

TEST_F(SessionFolder, APipeOrADeviceIsRefusedBeforeAByteIsRead) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);  // no writer: opening it must not wait
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {Path("fifo"), "it is a named pipe, not a file"},
      {"/dev/zero", "it is a device, not a file"},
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

TEST_F(SessionFolder, ARecordingNeverGoesThroughADanglingLink) {
  fs::create_symlink(Path("gone"), Path("dangling"));
  std::string problem;
  EXPECT_EQ(CreateSessionFile(Path("dangling"), problem), nullptr);
  EXPECT_EQ(problem, "it already exists, and the game records only into a new file");
  EXPECT_FALSE(fs::exists(Path("gone")));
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
