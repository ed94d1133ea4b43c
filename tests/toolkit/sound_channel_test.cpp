// PlaySound's order of steps on a channel, and the check every sound file passes before it opens.
#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/picture_files.h"
#include "toolkit/error.h"
#include "toolkit/sound_channel.h"

namespace kl::test {
namespace {

// An MPEG-1 layer III frame header (128 kbit/s, 44.1 kHz) followed by silence.
std::vector<uint8_t> Mp3Bytes() {
  std::vector<uint8_t> b = {0xFF, 0xFB, 0x90, 0x64};
  b.resize(417, 0);
  return b;
}

struct Channels : ::testing::Test {
  ScratchDir dir;
  RecordingAudio audio;
  SoundChannel ch{"MP5", 4, "", false};
};

TEST_F(Channels, ANewSoundClosesTheOldDeviceThenOpensAndPlays) {
  const std::string a = dir.Write("a.mp3", Mp3Bytes()), b = dir.Write("b.mp3", Mp3Bytes());
  PlaySound(ch, audio, a);
  EXPECT_TRUE(audio.closed.empty());  // nothing open yet
  PlaySound(ch, audio, b);
  EXPECT_EQ(audio.closed, (std::vector<int>{5}));
  EXPECT_EQ(audio.opened, (std::vector<std::pair<int, std::string>>{{5, a}, {5, b}}));
  EXPECT_EQ(ch.FileName, b);
  EXPECT_TRUE(ch.deviceOpen);
}

TEST_F(Channels, AFailedOpenLeavesTheChannelClosedAndSilent) {
  PlaySound(ch, audio, dir.Write("a.mp3", Mp3Bytes()));
  const std::string missing = (dir.path / "gone.mp3").string();
  EXPECT_THROW(PlaySound(ch, audio, missing), GameError);
  EXPECT_EQ(audio.closed, (std::vector<int>{5}));  // the old sound was stopped first
  EXPECT_EQ(audio.opened.size(), 1u);
  EXPECT_FALSE(ch.deviceOpen);
  EXPECT_EQ(ch.FileName, missing);
}

TEST_F(Channels, EveryFileIsCheckedBeforeItOpens) {
  std::vector<uint8_t> id3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 2, 0, 0};
  auto mp3 = Mp3Bytes();
  id3.insert(id3.end(), mp3.begin(), mp3.end());
  struct Case {
    std::string file;
    std::string error;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {dir.Write("plain.mp3", Mp3Bytes()), ""},
      {dir.Write("tagged.mp3", id3), ""},
      {dir.Write("empty.mp3", {}), "is empty"},
      {dir.Write("text.mp3", std::vector<uint8_t>(500, 'x')), "not in a format the sound system can play"},
      {(dir.path / "missing.mp3").string(), "No such file or directory"},
  };
  for (const Case& k : cases) {
    std::string got;
    try {
      CheckSoundFile(k.file);
    } catch (const GameError& e) {
      got = e.what();
    }
    if (k.error.empty()) EXPECT_EQ(got, "") << k.file;
    else EXPECT_NE(got.find(k.error), std::string::npos) << k.file << ": " << got;
  }
}

}  // namespace
}  // namespace kl::test
