// Every load reads its file anew: a picture or sound that was loaded before and has since been
// damaged, taken away or changed is loaded as the file is now, and a good file put back loads again.
#include <gtest/gtest.h>

#include "form/common_files.h"
#include "support/damaged_files.h"
#include "support/fixtures.h"
#include "support/picture_files.h"
#include "toolkit/error.h"
#include "toolkit/sound_channel.h"
#include "toolkit/sprite.h"

namespace kl::test {
namespace {

template <class F>
std::string Outcome(F load) {
  try {
    load();
  } catch (const GameError& e) {
    return e.what();
  }
  return "loaded";
}

TEST(FilesReadAnew, AFileChangedSinceItsLastLoadIsLoadedAsItIsNow) {
  const std::vector<uint8_t> red = BitmapBytes(2, 1, Solid(2, 1, 0xFFFF0000));
  const std::vector<uint8_t> blue = BitmapBytes(3, 1, Solid(3, 1, 0xFF0000FF));
  const std::vector<uint8_t> jpeg = JpegBytes(8, 8, Solid(8, 8, 0xFF808080));
  const std::vector<uint8_t> tune = GameFiles().Read(kShotSound);
  for (const DamageKind& k : kDamages) {
    SCOPED_TRACE(k.name);
    MemoryFiles files;
    const auto picture = [&] { return LoadPictureFile(files, "pose.bmp"); };
    // The sound's text as the player reads it, with its full stop; "loaded" when it plays.
    const auto sound = [&] {
      const std::string shown = Outcome([&] { CheckSoundFile(files, "step.mp3"); });
      return shown == "loaded" ? shown : shown + ".";
    };
    auto put = [&](const std::vector<uint8_t>& pictureBytes, const std::vector<uint8_t>& soundBytes) {
      files.Put("pose.bmp", pictureBytes);
      files.Put("step.mp3", soundBytes);
    };

    put(red, tune);
    EXPECT_EQ(picture()->At(1, 0), 0xFFFF0000u);
    EXPECT_EQ(sound(), "loaded");

    if (k.damage == Damage::Missing) {
      files.Remove("pose.bmp");
      files.Remove("step.mp3");
    } else {
      put(Damaged(k.damage, red, jpeg), Damaged(k.damage, tune, WavBytes()));
    }
    EXPECT_NE(Outcome(picture), "loaded");
    const std::string soundError = SoundErrorFor(k.damage, "step.mp3", FullPath("step.mp3"));
    EXPECT_EQ(sound(), soundError.empty() ? "loaded" : soundError);

    put(blue, tune);
    EXPECT_EQ(picture()->width, 3);
    EXPECT_EQ(picture()->At(2, 0), 0xFF0000FFu);
    put(red, tune);
    EXPECT_EQ(picture()->width, 2);
    EXPECT_EQ(sound(), "loaded");
  }
}

}  // namespace
}  // namespace kl::test
