// Loading pictures by extension, and the exact error texts for missing and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "support/picture_files.h"
#include "toolkit/error.h"
#include "toolkit/sprite.h"

namespace kl::test {
namespace {

// These tests read real files from a scratch folder.
const DiskFiles pictureDisk;

// Gives the message of the GameError a load throws. A load that succeeds gives "(loaded)" instead,
// so a file that should have failed shows up as a plain text mismatch.
std::string ErrorOf(const std::string& path) {
  try {
    LoadPictureFile(pictureDisk, path);
  } catch (const GameError& e) {
    return e.what();
  }
  return "(loaded)";
}

// Google Test builds this anew for each test, so the byte vectors start out the same in each one.
struct PictureFiles : ::testing::Test {
  ScratchDir dir;
  std::vector<uint8_t> bmp = BitmapBytes(3, 2, Solid(3, 2, 0xFF123456));
  std::vector<uint8_t> jpg = JpegBytes(16, 16, Solid(16, 16, 0xFF808080));
};

TEST_F(PictureFiles, BitmapsAndJpegsLoadByTheirExtension) {
  auto b = LoadPictureFile(pictureDisk, dir.Write("a.bmp", bmp));
  EXPECT_TRUE(b->isBitmap);
  EXPECT_EQ(b->width, 3);
  EXPECT_EQ(b->height, 2);
  EXPECT_EQ(b->At(2, 1), 0xFF123456u);
  auto j = LoadPictureFile(pictureDisk, dir.Write("a.jpg", jpg));
  EXPECT_FALSE(j->isBitmap);
  EXPECT_EQ(j->width, 16);
  // JPEG is lossy, so the grey may come back off by up to 2 from 0x80, where the bitmap above must
  // match exactly.
  EXPECT_NEAR(static_cast<int>(j->At(8, 8) & 0xFF), 0x80, 2);
}

TEST_F(PictureFiles, BitmapRowsAreReadBottomUp) {
  std::vector<uint32_t> px = {0xFF0000FF, 0xFF00FF00};  // top row blue, bottom row green (1 x 2)
  auto p = LoadPictureFile(pictureDisk, dir.Write("rows.bmp", BitmapBytes(1, 2, px)));
  EXPECT_EQ(p->At(0, 0), 0xFF0000FFu);
  // The key colour comes from the bottom row, here green. The picture is one pixel wide, so this
  // doesn't settle which column counts.
  EXPECT_EQ(p->KeyColour(), 0xFF00FF00u);
}

TEST_F(PictureFiles, EachFailureHasItsOwnText) {
  // Two thirds of the file keeps the start of the JPEG whole, which sets this case apart from the
  // empty file: #120 against #42.
  std::vector<uint8_t> cutJpeg(jpg.begin(), jpg.begin() + jpg.size() * 2 / 3);
  std::vector<uint8_t> cutBmp(bmp.begin(), bmp.begin() + 40);
  std::vector<uint8_t> garbage(200, 0x41);
  struct Case {
    std::string file;
    std::string expected;
  };
  // The name's extension picks the reader, not the content: bitmap bytes named .jpg give a JPEG
  // error, and JPEG bytes named .bmp a bitmap one.
  const std::vector<Case> cases = {
      {dir.Write("empty.jpg", {}), "JPEG error #42"},
      {dir.Write("bitmap-named.jpg", bmp), "JPEG error #53"},
      {dir.Write("cut.jpg", cutJpeg), "JPEG error #120"},
      {dir.Write("empty.bmp", {}), "Bitmap image is not valid"},
      {dir.Write("cut.bmp", cutBmp), "Bitmap image is not valid"},
      {dir.Write("jpeg-named.bmp", jpg), "Bitmap image is not valid"},
      {dir.Write("garbage.bmp", garbage), "Bitmap image is not valid"},
      {dir.Write("picture.png", bmp), "Unknown picture file extension (.png)"},
      {dir.Write("noextension", bmp), "Unknown picture file extension (.)"},
      {(dir.path / "missing.bmp").string(),
       "Cannot open file \"" + (dir.path / "missing.bmp").string() + "\". No such file or directory"},
  };
  for (const Case& k : cases) EXPECT_EQ(ErrorOf(k.file), k.expected) << k.file;
}

TEST_F(PictureFiles, ARelativeNameIsShownWithItsFullPath) {
  EXPECT_EQ(ErrorOf("no-such-picture.jpg"),
            "Cannot open file \"" + FullPath("no-such-picture.jpg") + "\". No such file or directory");
  EXPECT_TRUE(std::filesystem::path(FullPath("no-such-picture.jpg")).is_absolute());
}

TEST_F(PictureFiles, ASpriteKeepsItsPictureWhenALoadFails) {
  Sprite s;
  s.LoadPicture(pictureDisk, dir.Write("good.bmp", bmp));
  auto before = s.picture;
  const std::string name = s.pictureFile;
  EXPECT_THROW(s.LoadPicture(pictureDisk, dir.Write("bad.bmp", {1, 2, 3})), GameError);
  EXPECT_EQ(s.picture, before);
  EXPECT_EQ(s.pictureFile, name);
}

TEST_F(PictureFiles, APictureIsReadAnewAtEveryLoad) {
  const std::string path = dir.Write("changing.bmp", bmp);
  Sprite s;
  s.LoadPicture(pictureDisk, path);
  // The same path and picture size as before, so a picture remembered by its name would show here
  // as the old colour.
  dir.Write("changing.bmp", BitmapBytes(3, 2, Solid(3, 2, 0xFF00AA00)));
  s.LoadPicture(pictureDisk, path);
  EXPECT_EQ(s.picture->At(0, 0), 0xFF00AA00u);
}

// The files of a MemoryFiles, noting the furthest byte any read asked for.
struct NotedFiles final : FileSource {
  MemoryFiles files;
  mutable uint64_t furthest = 0;
  std::vector<uint8_t> Read(const std::string& path) const override {
    furthest = UINT64_MAX;
    return files.Read(path);
  }
  std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const override {
    furthest = std::max<uint64_t>(furthest, limit);
    return files.ReadHead(path, limit);
  }
  std::vector<uint8_t> ReadPart(const std::string& path, uint64_t offset, size_t limit) const override {
    furthest = std::max<uint64_t>(furthest, offset + limit);
    return files.ReadPart(path, offset, limit);
  }
};

// A bitmap is read as far as its header names, whatever follows (a pose is read at every step):
// a small one in one read of at most 64 KiB, a larger one to the end of its rows.
TEST(BitmapReading, ABitmapIsReadNoFurtherThanItsRows) {
  const std::vector<uint8_t> junk(1 << 20, 0x5A);
  struct Case {
    int w, h;
    uint64_t furthest;
  };
  // A row of 24-bit pixels padded to 4 bytes, after the 54 bytes of headers.
  const std::vector<Case> cases = {{42, 118, 64 * 1024}, {300, 300, 54 + 900 * 300}, {301, 300, 54 + 904 * 300}};
  for (const Case& k : cases) {
    const std::vector<uint32_t> pixels = Solid(k.w, k.h, 0xFF336699);
    std::vector<uint8_t> bytes = BitmapBytes(k.w, k.h, pixels);
    ASSERT_LE(bytes.size(), k.furthest);
    bytes.insert(bytes.end(), junk.begin(), junk.end());
    NotedFiles noted;
    noted.files.Put("pose.bmp", bytes);
    auto p = LoadPictureFile(noted, "pose.bmp");
    EXPECT_EQ(p->argb, pixels) << k.w << "x" << k.h;
    EXPECT_EQ(noted.furthest, k.furthest) << k.w << "x" << k.h;
  }
}

}  // namespace
}  // namespace kl::test
