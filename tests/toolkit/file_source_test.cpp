// The file sources read alike, fail with the same text, and every load goes through the one it is given;
// the replay's held files read each file once.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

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

TEST_F(BothSources, ReadAPartFromAnyPlace) {
  struct Case {
    std::string name;
    uint64_t offset;
    size_t limit;
    std::vector<uint8_t> expected;
  };
  const std::vector<Case> cases = {
      {tenName, 0, 4, {0, 1, 2, 3}},
      {tenName, 8, 4, {8, 255}},  // the part ends with the file
      {tenName, 10, 4, {}},
      {tenName, 1000, 4, {}},  // past the end: nothing
      {bigName, 199990, 100, std::vector<uint8_t>(big.begin() + 199990, big.end())},
      {bigName, 65530, 70000, std::vector<uint8_t>(big.begin() + 65530, big.begin() + 135530)},
  };
  for (int round = 0; round < 2; ++round) {
    for (const FileSource* source : Sources()) {
      for (const Case& k : cases) {
        EXPECT_EQ(source->ReadPart(k.name, k.offset, k.limit), k.expected)
            << k.name << " at " << k.offset << " " << SourceName(source);
      }
    }
    held.Read(bigName), held.Read(tenName);  // the second round from the held copies
  }
  // Part by part, the whole file in order; an empty file gives no part.
  for (const FileSource* source : Sources()) {
    std::vector<uint8_t> joined;
    int parts = 0;
    source->ForEachPart(bigName, 65536, [&](const uint8_t* data, size_t size) {
      joined.insert(joined.end(), data, data + size);
      ++parts;
    });
    EXPECT_EQ(joined, big) << SourceName(source);
    EXPECT_EQ(parts, 4) << SourceName(source);
    source->ForEachPart(emptyName, 65536, [&](const uint8_t*, size_t) { ADD_FAILURE() << SourceName(source); });
  }
}

// A file longer than any game file is refused before a byte of it is read: a sparse file of a
// gigabyte costs nothing to make and would take a gigabyte to hold.
TEST_F(BothSources, AFileLongerThanAnyGameFileIsRefusedUnread) {
  const std::string longest = (dir.path / "longest.bmp").string(), longer = (dir.path / "longer.bmp").string(),
                    huge = (dir.path / "huge.bmp").string();
  dir.Write("longest.bmp", ten), dir.Write("longer.bmp", ten), dir.Write("huge.bmp", ten);
  std::filesystem::resize_file(longest, kMostGameFileBytes);
  std::filesystem::resize_file(longer, kMostGameFileBytes + 1);
  std::filesystem::resize_file(huge, uint64_t{1} << 30);
  for (const FileSource* source : std::vector<const FileSource*>{&disk, &held}) {
    EXPECT_EQ(source->ReadHead(longest, 4), std::vector<uint8_t>({0, 1, 2, 3})) << SourceName(source);
    EXPECT_EQ(source->ReadPart(longest, kMostGameFileBytes - 2, 4), std::vector<uint8_t>({0, 0})) << SourceName(source);
    for (const std::string& path : {longer, huge}) {
      const std::string expected = "Cannot open file \"" + path + "\". File too large";
      EXPECT_EQ(ErrorOf([&] { source->Read(path); }), expected) << SourceName(source);
      EXPECT_EQ(ErrorOf([&] { source->ReadHead(path, 4); }), expected) << SourceName(source);
      EXPECT_EQ(ErrorOf([&] { source->ReadPart(path, 0, 4); }), expected) << SourceName(source);
    }
  }
}

// Only a regular file is opened: a folder, a device (or a link to one) and a FIFO are refused at
// once, by every read, before anything is opened; a FIFO with no writer would hold the read.
TEST_F(BothSources, APathThatIsNotARegularFileIsRefusedAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "named pipes, /dev/zero and /dev/null are Linux's: Windows has none of them as files";
#else
  const std::string folder = dir.path.string(), fifo = (dir.path / "fifo.bmp").string();
  const std::string zero = (dir.path / "zero.bmp").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", zero);
  struct Case {
    std::string path, reason;
  };
  const std::vector<Case> cases = {
      {folder, "Is a directory"},
      {fifo, "Is not a regular file"},
      {zero, "Is not a regular file"},
      {"/dev/null", "Is not a regular file"},
  };
  // A read that blocks on the FIFO is let go after a while by a writer that opens and closes it,
  // so that the test fails instead of hanging.
  std::atomic<bool> done{false};
  std::thread release([&] {
    for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    while (!done) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  for (const FileSource* source : std::vector<const FileSource*>{&disk, &held}) {
    for (const Case& k : cases) {
      const std::string expected = "Cannot open file \"" + k.path + "\". " + k.reason;
      EXPECT_EQ(ErrorOf([&] { source->Read(k.path); }), expected) << SourceName(source);
      EXPECT_EQ(ErrorOf([&] { source->ReadHead(k.path, 4096); }), expected) << SourceName(source);
      EXPECT_EQ(ErrorOf([&] { source->ReadPart(k.path, 10, 4096); }), expected) << SourceName(source);
    }
  }
  done = true;
  release.join();
#endif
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
