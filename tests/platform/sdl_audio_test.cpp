// The SDL_mixer channels on SDL's silent "dummy" device: effects play on their own channel, the
// music channel streams, a file the mixer cannot read is an error, and a missing device falls back.
#include <gtest/gtest.h>
#include <SDL.h>
#include <lame/lame.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "toolkit/error.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

// Half a second of a 440 Hz tone, as an MP3 file.
void WriteTone(const fs::path& path) {
  const int rate = 44100, n = rate / 2;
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
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(out.data(), 1, static_cast<size_t>(w), f);
  std::fclose(f);
}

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
