// A session's path on Windows: a relative one is the player's, taken against the folder the
// player started in (drive letters, backslashes and UNC names are already whole), and "the game's
// own folder" is the program's folder, whatever the working folder is.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "platform/os/session_file.h"
#include "support/unique_tag.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

std::string InUtf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// The folder this test program lies in, asked of Windows as the game's files are.
fs::path TestProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(std::wstring(path, n)).parent_path();
}

TEST(WindowsSessionPaths, ARelativePathIsTakenFromTheFolderThePlayerStartedIn) {
  const std::string here = InUtf8(fs::current_path());
  const struct {
    const char* path;
    const char* startFolder;
    std::string expected;
  } cases[] = {
      {"bug.session", "C:\\Users\\ana", "C:\\Users\\ana\\bug.session"},
      {"..\\bug.session", "C:\\Users\\ana\\games", "C:\\Users\\ana\\games\\..\\bug.session"},
      {"Záznamy hráča\\bug.session", "D:\\hry", "D:\\hry\\Záznamy hráča\\bug.session"},
      {"D:\\bug.session", "C:\\Users\\ana", "D:\\bug.session"},
      {"\\\\server\\share\\bug.session", "C:\\Users\\ana", "\\\\server\\share\\bug.session"},
      {"/Users/ana/bug.session", "C:\\Users\\bob", "/Users/ana/bug.session"},
      // No start folder, or one that is not whole: the working folder.
      {"bug.session", "", here + "\\bug.session"},
      {"bug.session", "games", here + "\\bug.session"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlayerPath(c.path, c.startFolder), c.expected) << c.path << " from " << c.startFolder;
}

TEST(WindowsSessionPaths, TheGamesOwnFolderIsTheProgramsWhateverTheWorkingFolder) {
  const fs::path program = TestProgramFolder();
  ASSERT_FALSE(program.empty());
  std::string shouted = InUtf8(program);
  for (char& ch : shouted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const fs::path elsewhere = fs::temp_directory_path() / ("kladivo-session-paths-" + test::UniqueTag());
  fs::create_directories(elsewhere);
  const fs::path was = fs::current_path();
  const struct {
    std::string path;
    bool ours;
  } cases[] = {
      {InUtf8(program / "bug.session"), true},
      {InUtf8(program) + "/bug.session", true},
      {shouted + "\\bug.session", true},  // Windows' names are the same in any case
      {InUtf8(program / "saves" / "bug.session"), false},
      {InUtf8(elsewhere / "bug.session"), false},
      {"C:\\no-such-folder\\bug.session", false},
  };
  for (const fs::path& working : {program, elsewhere}) {
    fs::current_path(working);
    for (const auto& c : cases) EXPECT_EQ(InWorkingFolder(c.path), c.ours) << c.path << " from " << InUtf8(working);
    // A bare name lies in the working folder, which is the program's only when it is.
    EXPECT_EQ(InWorkingFolder("bug.session"), working == program) << InUtf8(working);
  }
  fs::current_path(was);
  fs::remove_all(elsewhere);
}

}  // namespace
}  // namespace kl
