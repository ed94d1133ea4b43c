// A game file's digest is the digest of all its bytes, taken part by part: a long sound is never
// held whole for it (a recording takes every game file's digest at its start).
#include <gtest/gtest.h>

#include "session/game_file_digests.h"
#include "session/state_fields.h"
#include "support/damaged_files.h"
#include "toolkit/file_source.h"

namespace kl::test {
namespace {

// Files that may be read in parts only, none of more than a mebibyte.
struct PartsOnly final : FileSource {
  MemoryFiles files;
  std::vector<uint8_t> Read(const std::string& path) const override {
    ADD_FAILURE() << path << " read whole";
    return files.Read(path);
  }
  std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const override {
    return ReadPart(path, 0, limit);
  }
  std::vector<uint8_t> ReadPart(const std::string& path, uint64_t offset, size_t limit) const override {
    EXPECT_LE(limit, size_t{1} << 20) << path;
    return files.ReadPart(path, offset, limit);
  }
};

TEST(GameFileDigests, ADigestIsOfTheWholeFileReadInParts) {
  PartsOnly source;
  const std::vector<uint8_t> longSound = Garbage(3 * (1 << 20) + 17), small = Garbage(100, 3);
  source.files.Put("Music/long.mp3", longSound);
  source.files.Put("small.bmp", small);
  source.files.Put("empty.bmp", {});
  EXPECT_EQ(GameFileDigest(source, "Music/long.mp3"), DigestText(Fnv1a(longSound.data(), longSound.size())));
  EXPECT_EQ(GameFileDigest(source, "small.bmp"), DigestText(Fnv1a(small.data(), small.size())));
  EXPECT_EQ(GameFileDigest(source, "empty.bmp"), DigestText(Fnv1a(nullptr, 0)));
  EXPECT_EQ(GameFileDigest(source, "missing.bmp"), "-");
}

}  // namespace
}  // namespace kl::test
