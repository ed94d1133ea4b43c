// Damaged files in the replay: a JPEG (the map), a BMP (the walking pose) and a sound (the shot),
// each missing, empty, cut short, garbage or of the other kind, with the exact text the player sees.
#include <gtest/gtest.h>

#include "form/common_files.h"
#include "form/poses.h"
#include "support/damaged_files.h"
#include "support/fixtures.h"

namespace kl::test {
namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) { return GameFiles().Read(path); }

TEST(DamagedFiles, EachIsReportedInTheReplayWithItsOwnText) {
  const std::string jpeg = kMapPicture, bitmap = PoseFile(Pose::WalkingRight), sound = kShotSound;
  const std::vector<uint8_t> goodJpeg = ReadBytes(jpeg), goodBitmap = ReadBytes(bitmap), goodSound = ReadBytes(sound);
  ASSERT_GT(goodSound.size(), 1000u);
  const std::string notBitmap = "Bitmap image is not valid.";
  const std::string missing = "Cannot open file";  // the full path follows, then the system's reason
  struct Row {
    Damage damage;
    std::string jpeg, bitmap;  // the sound's texts are in SoundErrorFor
  };
  const Row rows[] = {
      {Damage::Missing, missing, missing},
      {Damage::Empty, "JPEG error #42.", notBitmap},
      {Damage::FirstTenBytes, "JPEG error #120.", notBitmap},
      {Damage::CutInHalf, "JPEG error #120.", notBitmap},
      {Damage::Garbage, "JPEG error #53.", notBitmap},
      {Damage::OtherKind, "JPEG error #53.", notBitmap},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(kDamages[static_cast<int>(row.damage)].name);
    MemoryFiles files = GameFiles();  // this row's own copy
    for (const std::string& file : {jpeg, bitmap, sound}) ASSERT_TRUE(files.Remove(file)) << file;
    if (row.damage != Damage::Missing) {
      files.Put(jpeg, Damaged(row.damage, goodJpeg, goodBitmap));
      files.Put(bitmap, Damaged(row.damage, goodBitmap, goodJpeg));
      files.Put(sound, Damaged(row.damage, goodSound, WavBytes()));
    }
    // The map is read at start, the walking pose at a step, the shot's sound at Space.
    ReplayResult r = Replay(
        "seed 1\nmove 250 200\nclick 250 200\nset murik.Left 5000\nset Arrow.Left 5000\n"
        "key 68\nwait 10\nkey 32\nwait 10\n",
        files);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> shown;
    for (const Json& e : r.Errors()) shown.push_back(e["error"]);
    auto text = [](const std::string& file, const std::string& error) {
      return error == "Cannot open file" ? error + " \"" + FullPath(file) + "\". No such file or directory." : error;
    };
    std::vector<std::string> expected = {text(jpeg, row.jpeg), text(bitmap, row.bitmap)};
    const std::string soundError = SoundErrorFor(row.damage, sound, FullPath(sound));
    if (!soundError.empty()) expected.push_back(soundError);
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
}  // namespace kl::test
