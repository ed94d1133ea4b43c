// The session files of a start: a recording refused stops the start, one the system will not
// create is said and the game plays on without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sdl/session_files.h"

namespace kl {
namespace {

TEST(SessionFilesOpen, ARecordingRefusedStopsTheStartOneThatCannotBeMadeIsSaid) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kladivo-session-open-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "report.txt") << "a player's own file\n";
  struct Case {
    const char* what;
    std::string path;
    bool starts, records;
    const char* said;  // in the one line on standard error; empty: nothing said
  } cases[] = {
      {"a new file", (dir / "new.session").string(), true, true, ""},
      {"a file already there", (dir / "report.txt").string(), false, false, "it already exists"},
      {"a folder", dir.string(), false, false, "it is a folder"},
      {"a folder that is not there", (dir / "no-such-folder" / "x.session").string(), true, false,
       "No such file or directory; the game plays without recording"},
  };
  for (const Case& c : cases) {
    CommandLineAnswer answer;
    answer.record = c.path;
    SessionFiles files;
    std::ostringstream err;
    EXPECT_EQ(files.Open(answer, err), c.starts) << c.what << ": " << err.str();
    EXPECT_EQ(files.Recording(), c.records) << c.what;
    if (*c.said) {
      EXPECT_NE(err.str().find(c.said), std::string::npos) << c.what << ": " << err.str();
      EXPECT_NE(err.str().find(c.path), std::string::npos) << c.what << ": " << err.str();
    } else {
      EXPECT_EQ(err.str(), "") << c.what;
    }
  }
  std::ifstream kept(dir / "report.txt");
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "a player's own file");
  kept.close();  // Windows removes no open file
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kl
