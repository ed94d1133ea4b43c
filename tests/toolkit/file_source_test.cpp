// The file sources read alike, fail with the same text, and every load goes through the one it is given;
// the replay's held files read each file once.
#include <gtest/gtest.h>

#include <functional>

#include "form/common_files.h"
#include "support/fixtures.h"
#include "support/picture_files.h"
#include "toolkit/error.h"
#include "toolkit/file_source.h"
#include "toolkit/sound_channel.h"
#include "toolkit/sprite.h"

namespace kl::test {
namespace {

std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const GameError& e) {
    return e.what();
  }
  return "(read)";
}

// The same four files on the disk (read anew, or held after the first read) and in memory.
struct BothSources : ::testing::Test {
  ScratchDir dir;
  DiskFiles disk;
  HeldDiskFiles held;
  MemoryFiles memory;
  const std::vector<uint8_t> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 255};
  std::string tenName, emptyName, bigName, missingName;
  std::vector<uint8_t> big = std::vector<uint8_t>(200000, 0x5A);

  BothSources() {
    big[199999] = 7;  // longer than one read of the disk, with a last byte to tell a cut-short copy
    tenName = dir.Write("ten.bin", ten);
    emptyName = dir.Write("empty.bin", {});
    bigName = dir.Write("big.bin", big);
    missingName = (dir.path / "missing.bin").string();
    memory.Put(tenName, ten);
    memory.Put(emptyName, {});
    memory.Put(bigName, big);
  }

  std::vector<const FileSource*> Sources() const { return {&disk, &held, &memory}; }
  std::string SourceName(const FileSource* s) const {
    return s == &disk ? "(disk)" : s == &held ? "(held)" : "(memory)";
  }
};

TEST_F(BothSources, ReadTheWholeFileOrItsHead) {
  struct Case {
    std::string name;
    size_t limit;  // SIZE_MAX: the whole file
    std::vector<uint8_t> expected;
  };
  const std::vector<Case> cases = {
      {tenName, SIZE_MAX, ten},
      {tenName, 4, {0, 1, 2, 3}},
      {tenName, 10, ten},
      {tenName, 4096, ten},  // a head longer than the file is the file
      {tenName, 0, {}},
      {emptyName, SIZE_MAX, {}},
      {emptyName, 4096, {}},
      {bigName, SIZE_MAX, big},
      {bigName, 70000, std::vector<uint8_t>(big.begin(), big.begin() + 70000)},
  };
  // The held files see every case twice: the first reads of a file, then reads from what is held.
  for (const FileSource* source : Sources()) {
    for (int round = 0; round < 2; ++round) {
      for (const Case& k : cases) {
        const auto got = k.limit == SIZE_MAX ? source->Read(k.name) : source->ReadHead(k.name, k.limit);
        EXPECT_EQ(got, k.expected) << k.name << " limit " << k.limit << " " << SourceName(source);
      }
    }
  }
}

TEST_F(BothSources, AMissingFileHasTheSameTextFromBoth) {
  const std::string expected = "Cannot open file \"" + missingName + "\". No such file or directory";
  for (const FileSource* source : Sources()) {
    EXPECT_EQ(ErrorOf([&] { source->Read(missingName); }), expected) << SourceName(source);
    EXPECT_EQ(ErrorOf([&] { source->ReadHead(missingName, 10); }), expected) << SourceName(source);
  }
  // A relative name is shown with the full path the disk would have opened.
  EXPECT_EQ(ErrorOf([&] { memory.Read("no-such/file.bmp"); }),
            "Cannot open file \"" + FullPath("no-such/file.bmp") + "\". No such file or directory");
  EXPECT_TRUE(memory.Remove(tenName));
  EXPECT_FALSE(memory.Remove(tenName));
  EXPECT_EQ(ErrorOf([&] { memory.Read(tenName); }).rfind("Cannot open file", 0), 0u);
}

TEST_F(BothSources, AFolderFailsAWholeReadButGivesAnEmptyHead) {
  const std::string folder = dir.path.string();
  for (const FileSource* source : std::vector<const FileSource*>{&disk, &held}) {
#ifdef _WIN32
    // Windows refuses to open a folder as a file at all: the head fails as the whole read does,
    // with the system's reason.
    EXPECT_EQ(ErrorOf([&] { source->ReadHead(folder, 4096); }),
              "Cannot open file \"" + folder + "\". Permission denied")
        << SourceName(source);
    EXPECT_EQ(ErrorOf([&] { source->Read(folder); }), "Cannot open file \"" + folder + "\". Permission denied")
        << SourceName(source);
#else
    EXPECT_EQ(source->ReadHead(folder, 4096), std::vector<uint8_t>{}) << SourceName(source);
    EXPECT_EQ(ErrorOf([&] { source->Read(folder); }), "Cannot open file \"" + folder + "\". Is a directory")
        << SourceName(source);
#endif
  }
}

// Held files: a head, then a longer head or the whole file, reads on from the disk; once held, a
// file changed on the disk is read as it was; a missing file is tried again until it is there.
TEST_F(BothSources, HeldFilesReadEachFileOnce) {
  EXPECT_EQ(held.ReadHead(bigName, 100), std::vector<uint8_t>(big.begin(), big.begin() + 100));
  EXPECT_EQ(held.ReadHead(bigName, 70000), std::vector<uint8_t>(big.begin(), big.begin() + 70000));
  EXPECT_EQ(held.Read(bigName), big);
  EXPECT_EQ(held.ReadHead(tenName, 4), std::vector<uint8_t>({0, 1, 2, 3}));
  EXPECT_EQ(held.Read(tenName), ten);

  dir.Write("ten.bin", {9, 9});
  EXPECT_EQ(held.Read(tenName), ten);
  EXPECT_EQ(held.ReadHead(tenName, 4096), ten);
  EXPECT_EQ(disk.Read(tenName), std::vector<uint8_t>({9, 9}));

  EXPECT_NE(ErrorOf([&] { held.Read(missingName); }), "(read)");
  dir.Write("missing.bin", ten);
  EXPECT_EQ(held.Read(missingName), ten);
}

TEST(FileSourceInUse, PicturesAndSoundsReadThroughTheSourceTheyAreGiven) {
  MemoryFiles one, two;
  one.Put("a.bmp", BitmapBytes(1, 1, Solid(1, 1, 0xFF112233)));
  two.Put("a.bmp", BitmapBytes(2, 1, Solid(2, 1, 0xFF445566)));
  two.Put("tune.mp3", {});
  EXPECT_EQ(LoadPictureFile(one, "a.bmp")->At(0, 0), 0xFF112233u);
  EXPECT_EQ(LoadPictureFile(two, "a.bmp")->width, 2);
  EXPECT_EQ(ErrorOf([&] { CheckSoundFile(two, "tune.mp3"); }), "The sound file \"tune.mp3\" is empty");
  EXPECT_EQ(ErrorOf([&] { CheckSoundFile(one, "tune.mp3"); }),
            "Cannot open file \"" + FullPath("tune.mp3") + "\". No such file or directory");
}

// Two games side by side, each on its own files: one without the map reports it, the other not.
TEST(FileSourceInUse, EachGameReadsItsOwnFiles) {
  MemoryFiles withoutMap = GameFiles();
  ASSERT_TRUE(withoutMap.Remove(kMapPicture));
  RecordingAudio audio;
  std::vector<std::string> errors;
  ErrorReporter reporter("kladivo", nullptr, nullptr);
  reporter.onReport = [&](const std::string& shown, int64_t now) {
    errors.push_back(shown);
    reporter.BoxClosed(now);
  };
  Game whole(audio, GameFiles(), reporter, nullptr), lacking(audio, withoutMap, reporter, nullptr);
  whole.Create();
  EXPECT_TRUE(errors.empty());
  lacking.Create();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(kMapPicture), std::string::npos) << errors[0];
  EXPECT_NE(GameProbe::Form(whole).map.picture, nullptr);
}

}  // namespace
}  // namespace kl::test
