// PlaySound's order of steps on a channel, and the check every sound file passes before it opens.
#include <gtest/gtest.h>

#include "support/damaged_files.h"
#include "support/fixtures.h"
#include "support/picture_files.h"
#include "support/sound_files.h"
#include "toolkit/error.h"
#include "toolkit/sound_channel.h"

namespace kl::test {
namespace {

// These tests read real files from a scratch folder.
const DiskFiles soundDisk;

// A fifth of a second of a tone, encoded as the generator encodes the game's sounds.
std::vector<uint8_t> Mp3Bytes() {
  std::vector<float> tone(44100 / 5);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 50) % 2 ? 0.3f : -0.3f;
  return art::EncodeMp3(tone, 64);
}

struct Channels : ::testing::Test {
  ScratchDir dir;
  RecordingAudio audio;
  SoundChannel ch{4, "", false};  // MP5
};

TEST_F(Channels, ANewSoundClosesTheOldDeviceThenOpensAndPlays) {
  const std::string a = dir.Write("a.mp3", Mp3Bytes()), b = dir.Write("b.mp3", Mp3Bytes());
  PlaySound(ch, audio, soundDisk, a);
  EXPECT_TRUE(audio.closed.empty());  // nothing open yet
  PlaySound(ch, audio, soundDisk, b);
  EXPECT_EQ(audio.closed, (std::vector<int>{5}));
  EXPECT_EQ(audio.opened, (std::vector<std::pair<int, std::string>>{{5, a}, {5, b}}));
  EXPECT_EQ(ch.FileName, b);
  EXPECT_TRUE(ch.deviceOpen);
}

TEST_F(Channels, AFailedOpenLeavesTheChannelClosedAndSilent) {
  PlaySound(ch, audio, soundDisk, dir.Write("a.mp3", Mp3Bytes()));
  const std::string missing = (dir.path / "gone.mp3").string();
  EXPECT_THROW(PlaySound(ch, audio, soundDisk, missing), GameError);
  EXPECT_EQ(audio.closed, (std::vector<int>{5}));  // the old sound was stopped first
  EXPECT_EQ(audio.opened.size(), 1u);
  EXPECT_FALSE(ch.deviceOpen);
  EXPECT_EQ(ch.FileName, missing);
}

TEST_F(Channels, EveryFileIsCheckedBeforeItOpens) {
  const auto mp3 = Mp3Bytes();
  struct Case {
    std::string file;
    std::string error;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {dir.Write("plain.mp3", mp3), ""},
      {dir.Write("tagged.mp3", Tagged(2, mp3)), ""},
      // A cover picture in the tag puts the first frame past the first part read.
      {dir.Write("large-tag.mp3", Tagged(300 * 1024, mp3)), ""},
      // The decoder passes over a tag of any length unread, and looks up to 64 KiB further for
      // the first frame; it plays every layer.
      {dir.Write("tag-of-17-MB.mp3", Tagged(17 * 1024 * 1024, mp3)), ""},
      {dir.Write("zeros-then-sound.mp3", After(std::vector<uint8_t>(1024, 0), mp3)), ""},
      {dir.Write("junk-then-sound.mp3", After(std::vector<uint8_t>(65535, 'x'), mp3)), ""},
      {dir.Write("tag-junk-then-sound.mp3", Tagged(100, After(std::vector<uint8_t>(65535, 'x'), mp3))), ""},
      {dir.Write("layer-2.mp3", LayerTwoBytes()), ""},
      {dir.Write("tagged-layer-2.mp3", Tagged(20, LayerTwoBytes())), ""},
      {dir.Write("too-much-junk.mp3", After(std::vector<uint8_t>(65536, 'x'), mp3)), "is not MP3 data"},
      {dir.Write("tag-too-much-junk.mp3", Tagged(100, After(std::vector<uint8_t>(65536, 'x'), mp3))), "is damaged"},
      {dir.Write("tag-only.mp3", Tagged(20, {})), "is damaged"},
      {dir.Write("tag-and-text.mp3", Tagged(20, std::vector<uint8_t>(3000, 'x'))), "is damaged"},
      {dir.Write("first-bytes.mp3", {mp3.begin(), mp3.begin() + 10}), "is damaged"},
      {dir.Write("empty.mp3", {}), "is empty"},
      {dir.Write("text.mp3", std::vector<uint8_t>(500, 'x')), "is not MP3 data"},
      {dir.Write("riff.mp3", WavBytes()), "is not MP3 data"},
      // Its pixels look like free-format frames of six bytes, which decode to silence.
      {dir.Write("keyed.mp3", BitmapBytes(8, 8, Solid(8, 8, 0xFFFF00FF))), "is not MP3 data"},
      {dir.path.string(), "Is a directory"},
      {(dir.path / "missing.mp3").string(), "No such file or directory"},
  };
  for (const Case& k : cases) {
    std::string got;
    try {
      CheckSoundFile(soundDisk, k.file);
    } catch (const GameError& e) {
      got = e.what();
    }
    if (k.error.empty())
      EXPECT_EQ(got, "") << k.file;
    else
      EXPECT_NE(got.find(k.error), std::string::npos) << k.file << ": " << got;
  }
}

}  // namespace
}  // namespace kl::test
