// Session files as the system has them: a path is judged for what it is before a byte is read,
// a session reads the same plain or gzip-compressed, and a recording never goes over a file.
// Paths are UTF-8 on every system: a folder or file named with spaces and letters outside ASCII
// is found, read and recorded under its own name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "script_language/session_file_fixture.h"

namespace kl::test {
namespace {

// A folder with a space and letters outside ASCII (one of them outside the Basic Multilingual
// Plane, two UTF-16 units on Windows).
const std::string kPlayersFolder = "Záznamy hráča 🔨";

// The system's device that takes what is written and reads as empty.
#ifdef _WIN32
const std::string kNullDevice = "NUL";
#else
const std::string kNullDevice = "/dev/null";
#endif

// Everything in the folder, by its name in UTF-8 with / between folders: a file made under a
// garbled name shows here.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::u8string name = entry.path().lexically_relative(dir).generic_u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SessionFolder, APathThatIsNoFileIsRefusedBeforeAByteIsRead) {
  fs::create_directory(dir / "folder");
  fs::create_directory(dir / PathFromUtf8(kPlayersFolder));
  Write("large", "session 2 kladivo 1.0.0\n");
  fs::resize_file(dir / "large", int64_t{2} << 30);  // sparse: nothing is written
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {Path("folder"), "it is a folder"},
      {Path(kPlayersFolder), "it is a folder"},
      {Path("large"), "it is 2048 MiB, and a session is at most 64 MiB"},
      {kNullDevice, "it is a device, not a file"},
      {Path("none"), "No such file or directory"},
      {Path("no-such-folder/x.session"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(OpenSessionToRead(c.path, problem), nullptr) << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
  }
}

TEST_F(SessionFolder, ASessionPlaysTheSamePlainAndCompressed) {
  fs::create_directory(dir / PathFromUtf8(kPlayersFolder));
  const std::string names[] = {"play.session", "play.session.gz", kPlayersFolder + "/první hra.session",
                               kPlayersFolder + "/první hra.session.gz"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string problem;
    std::unique_ptr<SessionOutput> file = CreateSessionFile(Path(name), problem);
    ASSERT_NE(file, nullptr) << problem;
    RecordedPlay p;
    RecordShortPlay(*file, p);
    file.reset();
    EXPECT_TRUE(fs::is_regular_file(dir / PathFromUtf8(name)));  // under its own name
    const std::string bytes = ReadWhole(Path(name));
    const bool gzip = bytes.size() > 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
    EXPECT_EQ(gzip, name.ends_with(".gz"));
    EXPECT_TRUE(gzip || bytes.starts_with("session ")) << bytes.substr(0, 40);
    std::unique_ptr<std::istream> in = OpenSessionToRead(Path(name), problem);
    ASSERT_NE(in, nullptr) << problem;
    ReplayResult r = ReplayFrom(*in);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("in step: "), std::string::npos) << r.err;
  }
  EXPECT_EQ(Listing(dir),
            (std::vector<std::string>{kPlayersFolder, kPlayersFolder + "/první hra.session",
                                      kPlayersFolder + "/první hra.session.gz", "play.session", "play.session.gz"}));
}

// A device is no file of the player's to keep: a recording goes into it as it is.
TEST(SessionFiles, ARecordingIntoADeviceIsWrittenAsItIs) {
  std::string problem;
  std::unique_ptr<SessionOutput> device = CreateSessionFile(kNullDevice, problem);
  ASSERT_NE(device, nullptr) << problem;
  RecordedPlay p;
  RecordShortPlay(*device, p);
  EXPECT_TRUE(p.recorder->ok()) << device->Failure();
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
  Write("cut.gz", whole.substr(0, whole.size() * 2 / 3));
  std::string damaged = whole;
  damaged[whole.size() - 8] = static_cast<char>(~damaged[whole.size() - 8]);  // the data's check sum
  Write("damaged.gz", damaged);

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
  fs::create_directory(dir / "folder");
  fs::create_directory(dir / PathFromUtf8(kPlayersFolder));
  const std::string report = kPlayersFolder + "/zpráva č. 1.txt";
  Write("report.txt", "an earlier report\n");
  Write(report, "the player's own report\n");
  const std::vector<std::string> before = Listing(dir);
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {Path("report.txt"), "it already exists, and the game records only into a new file"},
      {Path(report), "it already exists, and the game records only into a new file"},
      {Path("folder"), "it is a folder"},
      {Path(kPlayersFolder), "it is a folder"},
      {Path("no-such-folder/x.session"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(CreateSessionFile(c.path, problem), nullptr) << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
  }
  EXPECT_EQ(ReadWhole(Path("report.txt")), "an earlier report\n");
  EXPECT_EQ(ReadWhole(Path(report)), "the player's own report\n");
  EXPECT_EQ(Listing(dir), before);  // nothing made beside them either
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

}  // namespace
}  // namespace kl::test
