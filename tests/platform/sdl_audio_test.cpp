// The SDL_mixer channels on SDL's silent "dummy" device: effects play on their own channel, the
// music channel streams, a file the mixer cannot read is an error, and a missing device falls back.
#include <gtest/gtest.h>
#include <SDL.h>
#include <lame/lame.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "support/damaged_files.h"
#include "toolkit/error.h"
#include "toolkit/picture.h"
#include "toolkit/sound_channel.h"

namespace kl {
namespace {

namespace fs = std::filesystem;
using namespace test;

// A 440 Hz tone as MP3 bytes.
std::vector<uint8_t> ToneBytes(double seconds = 0.5) {
  const int rate = 44100, n = static_cast<int>(rate * seconds);
  std::vector<short> pcm(n);
  for (int i = 0; i < n; ++i) pcm[i] = static_cast<short>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
  lame_t l = lame_init();
  lame_set_in_samplerate(l, rate);
  lame_set_num_channels(l, 1);
  lame_set_mode(l, MONO);
  lame_init_params(l);
  std::vector<unsigned char> out(n + 100000);
  int w = lame_encode_buffer(l, pcm.data(), pcm.data(), n, out.data(), static_cast<int>(out.size()));
  w += lame_encode_flush(l, out.data() + w, static_cast<int>(out.size()) - w);
  lame_close(l);
  out.resize(static_cast<size_t>(w));
  return out;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void WriteTone(const fs::path& path) { WriteBytes(path, ToneBytes()); }

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kladivo-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    tone = (dir / "tone.mp3").string();
    WriteTone(tone);
    damaged = (dir / "damaged.mp3").string();
    std::FILE* f = std::fopen(damaged.c_str(), "wb");
    std::fputs("\xFF\xFB this is not a sound", f);
    std::fclose(f);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    output = OpenSoundOutput(log);
    mixer = dynamic_cast<MixerAudio*>(output.get());
    ASSERT_NE(mixer, nullptr) << log.str();
  }
  void TearDown() override {
    output.reset();
    CloseSoundDevice();
    SDL_Quit();
    fs::remove_all(dir);
  }

  fs::path dir;
  std::string tone, damaged;
  std::ostringstream log;
  std::unique_ptr<AudioOutput> output;
  MixerAudio* mixer = nullptr;
};

TEST_F(MixerTest, EffectsPlayOnTheirOwnChannelAndStopWhenClosed) {
  for (int ch = 0; ch < MixerAudio::kStreamedChannel; ++ch) {
    mixer->Open(ch, tone);
    mixer->Play(ch);
    EXPECT_EQ(Mix_Playing(ch), 1) << "MP" << ch + 1;
  }
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  mixer->Close(2);
  EXPECT_EQ(Mix_Playing(2), 0);
  EXPECT_EQ(Mix_Playing(3), 1) << "closing one channel leaves the others playing";
}

TEST_F(MixerTest, AnEffectIsDecodedWhileItPlaysNotWhenItOpens) {
  const fs::path longSound = dir / "long.mp3";
  WriteBytes(longSound, ToneBytes(20));
  mixer->Open(1, longSound.string());
  mixer->Play(1);
  EXPECT_EQ(Mix_Playing(1), 1);
  // The chunk the mixer plays is a second of silence; the decoded sound goes over it into the
  // mix as it plays.
  const Mix_Chunk* chunk = Mix_GetChunk(1);
  ASSERT_NE(chunk, nullptr);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  EXPECT_EQ(chunk->alen, Uint32(rate * channels * 2));
  EXPECT_EQ(std::count(chunk->abuf, chunk->abuf + chunk->alen, 0), chunk->alen);
  mixer->Close(1);
  EXPECT_EQ(Mix_Playing(1), 0);
}

TEST_F(MixerTest, TheMusicChannelStreamsAndStopsWhenClosed) {
  mixer->Open(MixerAudio::kStreamedChannel, tone);
  mixer->Play(MixerAudio::kStreamedChannel);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(MixerAudio::kStreamedChannel), 0);
  mixer->CloseAll();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MixerTest, AFileTheMixerCannotReadRaisesItsTextAndLeavesTheChannelSilent) {
  for (int ch : {0, MixerAudio::kStreamedChannel}) {
    mixer->Open(ch, tone);
    mixer->Play(ch);
    try {
      mixer->Open(ch, damaged);
      ADD_FAILURE() << "no error on MP" << ch + 1;
    } catch (const GameError& e) {
      EXPECT_STRNE(e.what(), "") << "MP" << ch + 1;
    }
    mixer->Play(ch);  // nothing open: silent, no error
    EXPECT_EQ(ch == MixerAudio::kStreamedChannel ? Mix_PlayingMusic() : Mix_Playing(ch), 0) << "MP" << ch + 1;
  }
}

TEST_F(MixerTest, SixChannelsAtFullScaleCannotClip) {
  for (int ch = 0; ch < MixerAudio::kChannels; ++ch) EXPECT_EQ(Mix_Volume(ch, -1), MixerAudio::kChannelVolume);
  EXPECT_EQ(Mix_VolumeMusic(-1), MixerAudio::kChannelVolume);
  EXPECT_LE(MixerAudio::kChannels * MixerAudio::kChannelVolume, MIX_MAX_VOLUME);
}

// The text a failing open shows, with the full stop the error box adds.
std::string Shown(const std::function<void()>& open) {
  try {
    open();
  } catch (const GameError& e) {
    return std::string(e.what()) + ".";
  }
  return "";
}

TEST_F(MixerTest, DamagedSoundsShowTheReplaysTextsOnTheEffectAndMusicChannels) {
  const fs::path home = fs::current_path();
  fs::current_path(dir);
  fs::create_directories("Game Sound Effects");
  const std::string name = "Game Sound Effects/gun.mp3";
  const std::vector<uint8_t> good = ToneBytes();
  for (const DamageKind& k : kDamages) {
    SCOPED_TRACE(k.name);
    fs::remove(name);
    if (k.damage != Damage::Missing) WriteBytes(name, Damaged(k.damage, good, WavBytes()));
    for (int index : {0, MixerAudio::kStreamedChannel}) {
      SoundChannel channel{"MP" + std::to_string(index + 1), index, "", false};
      EXPECT_EQ(Shown([&] { PlaySound(channel, *output, name); }), SoundErrorFor(k.damage, name, FullPath(name)))
          << channel.name;
      EXPECT_EQ(channel.deviceOpen, k.damage == Damage::CutInHalf) << channel.name;
    }
  }
  mixer->CloseAll();
  fs::current_path(home);
}

// Whatever the check lets through, the mixer opens: so the game with a sound device, the game
// without one and the replay report the same files. Swept over every way an MP3 can be cut short,
// garbage, tags without sound, and files of other kinds.
TEST_F(MixerTest, EverySoundTheCheckPassesTheMixerOpens) {
  const std::vector<uint8_t> good = ToneBytes();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (size_t n = 0; n <= 64; ++n) files.emplace_back("first " + std::to_string(n) + " bytes", std::vector<uint8_t>(good.begin(), good.begin() + n));
  for (size_t n = 100; n < good.size(); n += 97) files.emplace_back("first " + std::to_string(n) + " bytes", std::vector<uint8_t>(good.begin(), good.begin() + n));
  for (unsigned seed = 1; seed <= 40; ++seed) files.emplace_back("garbage " + std::to_string(seed), Garbage(3000, seed));
  for (unsigned seed = 1; seed <= 20; ++seed) {
    auto b = Garbage(3000, seed);
    b[0] = 0xFF, b[1] = 0xFB;  // a frame header's first bytes, then noise
    files.emplace_back("frame start and garbage " + std::to_string(seed), b);
  }
  const std::vector<uint8_t> tag = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
  std::vector<uint8_t> tagOnly = tag;
  tagOnly.resize(30, 0);
  files.emplace_back("a tag only", tagOnly);
  auto tagThenGarbage = tagOnly;
  for (uint8_t x : Garbage(2000)) tagThenGarbage.push_back(x);
  files.emplace_back("a tag and garbage", tagThenGarbage);
  auto tagThenSound = tagOnly;
  tagThenSound.insert(tagThenSound.end(), good.begin(), good.end());
  files.emplace_back("a tag and the sound", tagThenSound);
  files.emplace_back("WAV", WavBytes());
  files.emplace_back("text", std::vector<uint8_t>(500, 'x'));

  int passed = 0;
  for (const auto& [what, bytes] : files) {
    const fs::path path = dir / "sweep.mp3";
    WriteBytes(path, bytes);
    const std::string checked = Shown([&] { CheckSoundFile(path.string()); });
    if (!checked.empty()) continue;
    ++passed;
    for (int index : {0, MixerAudio::kStreamedChannel}) {
      EXPECT_EQ(Shown([&] { mixer->Open(index, path.string()); }), "") << what << " on MP" << index + 1;
      mixer->Close(index);
    }
  }
  EXPECT_GT(passed, 10) << "the sweep should hold sounds that play";
}

TEST(SoundDevice, ADeviceThatCannotOpenFallsBackToTheSilentOneAndSaysSo) {
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::ostringstream log;
  auto output = OpenSoundOutput(log);
  EXPECT_NE(dynamic_cast<MixerAudio*>(output.get()), nullptr);
  EXPECT_NE(log.str().find("plays silently"), std::string::npos) << log.str();
  output.reset();
  CloseSoundDevice();
  SDL_Quit();
}

}  // namespace
}  // namespace kl
