// The SDL_mixer channels on SDL's silent "dummy" device: effects play on their own channel, the
// music channel streams, a file the mixer cannot read is an error, and a missing device falls back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <sstream>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "support/damaged_files.h"
#include "support/sound_files.h"
#include "support/unique_tag.h"
#include "toolkit/error.h"
#include "toolkit/picture.h"
#include "toolkit/sound_channel.h"

namespace kl {
namespace {

// These tests read real files from a scratch folder.
const DiskFiles mixerDisk;

namespace fs = std::filesystem;
using namespace test;

// A 440 Hz tone as MP3 bytes (in stereo the right side a fifth higher).
std::vector<uint8_t> ToneBytes(double seconds = 0.5, int rate = 44100, int channels = 1) {
  const int n = static_cast<int>(rate * seconds);
  std::vector<short> pcm(n), right(n);
  for (int i = 0; i < n; ++i) pcm[i] = static_cast<short>(8000 * std::sin(2 * std::numbers::pi * 440.0 * i / rate));
  for (int i = 0; i < n; ++i) right[i] = static_cast<short>(8000 * std::sin(2 * std::numbers::pi * 660.0 * i / rate));
  lame_t l = lame_init();
  lame_set_in_samplerate(l, rate);
  lame_set_num_channels(l, channels);
  lame_set_mode(l, channels == 1 ? MONO : STEREO);
  lame_init_params(l);
  std::vector<unsigned char> out(n + 100000);
  int w = lame_encode_buffer(l, pcm.data(), channels == 1 ? pcm.data() : right.data(), n, out.data(),
                             static_cast<int>(out.size()));
  w += lame_encode_flush(l, out.data() + w, static_cast<int>(out.size()) - w);
  lame_close(l);
  out.resize(static_cast<size_t>(w));
  return out;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void WriteTone(const fs::path& path) { WriteBytes(path, ToneBytes()); }

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kladivo-audio-" + test::UniqueTag());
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
  // The device runs from the first sound on: a test that asks the mixer first plays one.
  void StartDevice() {
    mixer->Open(0, tone);
    mixer->Close(0);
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

// The sound an effect channel mixes, as the mixer's thread asks for it (in pieces of a buffer's
// size), up to where the stream says it has ended.
std::vector<uint8_t> Streamed(EffectStream& s, size_t piece = 4096) {
  std::vector<uint8_t> out;
  s.Rewind();
  while (!s.Ended()) {
    const size_t at = out.size();
    out.resize(at + piece);
    s.Fill(out.data() + at, piece);
  }
  while (!out.empty() && out.back() == 0) out.pop_back();  // the silence after the end
  return out;
}

std::vector<uint8_t> WholeByTheMixer(const std::string& path) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) return {};
  std::vector<uint8_t> out(chunk->abuf, chunk->abuf + chunk->alen);
  Mix_FreeChunk(chunk);
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

// What an effect channel streams is what the mixer would have decoded whole, sample for sample:
// to the end of a sound, and up to where a damaged or cut one stops, then silence. Where the mixer
// and the decoder part ways (garbage after the sound, two files joined), the first sound still
// plays whole and the rest is about as long.
TEST_F(MixerTest, AStreamedEffectSoundsAsTheWholeDecodedFile) {
  StartDevice();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  ASSERT_EQ(rate, 44100) << "the table's files are at the device's rate";
  const std::vector<uint8_t> mono = ToneBytes(1.5), stereo = ToneBytes(1.5, 44100, 2);
  auto cut = [](std::vector<uint8_t> b, size_t n) { return b.resize(n), b; };
  auto tail = [](std::vector<uint8_t> b, const std::vector<uint8_t>& more) {
    return b.insert(b.end(), more.begin(), more.end()), b;
  };
  auto spoiled = [](std::vector<uint8_t> b, size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i) b[i] ^= 0x5A;
    return b;
  };
  const fs::path path = dir / "effect.mp3";
  WriteBytes(path, mono);
  const std::vector<uint8_t> monoWhole = WholeByTheMixer(path.string());
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool exact;
  } cases[] = {
      {"mono", mono, true},
      {"stereo", stereo, true},
      {"cut in half", cut(mono, mono.size() / 2), true},
      {"cut in the middle of a frame", cut(stereo, stereo.size() / 3 + 77), true},
      {"a damaged stretch in the middle", spoiled(stereo, stereo.size() / 2, 600), true},
      {"a damaged tail", spoiled(mono, mono.size() - 900, 900), true},
      {"garbage after the sound", tail(mono, Garbage(5000)), false},
      {"two sounds joined", tail(mono, stereo), false},
      {"two sounds at other rates joined", tail(mono, ToneBytes(1.0, 22050, 1)), false},
  };
  const size_t tenthOfASecond = size_t(rate / 10) * size_t(channels) * 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.bytes);
    const std::vector<uint8_t> whole = WholeByTheMixer(path.string());
    ASSERT_GT(whole.size(), tenthOfASecond) << "the mixer plays some of it";
    auto s = EffectStream::Open(path.string(), rate, channels);
    ASSERT_NE(s, nullptr);
    // In the mixer's pieces, and in the smallest ones, where a frame's samples straddle many.
    for (size_t piece : {size_t(4096), size_t(4)}) {
      const std::vector<uint8_t> streamed = Streamed(*s, piece);
      if (c.exact) {
        ASSERT_EQ(streamed.size(), whole.size()) << "pieces of " << piece;
        EXPECT_TRUE(streamed == whole) << "pieces of " << piece;
      } else {
        ASSERT_GE(streamed.size(), monoWhole.size()) << "pieces of " << piece;
        EXPECT_TRUE(std::equal(monoWhole.begin(), monoWhole.end(), streamed.begin())) << "pieces of " << piece;
        EXPECT_NEAR(double(streamed.size()), double(whole.size()), double(tenthOfASecond)) << "pieces of " << piece;
      }
    }
  }
}

// A file at another rate is decoded to the device's rate: about as long as the mixer makes it.
TEST_F(MixerTest, AStreamedEffectAtAnotherRateLastsAsLong) {
  StartDevice();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  const double twentiethOfASecond = rate / 20.0 * channels * 2;
  for (int fileRate : {22050, 32000, 48000}) {
    SCOPED_TRACE(fileRate);
    const fs::path path = dir / "rate.mp3";
    WriteBytes(path, ToneBytes(1.0, fileRate, 1));
    const size_t whole = WholeByTheMixer(path.string()).size();
    auto s = EffectStream::Open(path.string(), rate, channels);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(double(Streamed(*s).size()), double(whole), twentiethOfASecond);
  }
}

// Played again, a stream starts from its beginning: after part of it, after its end, and after a
// change of rate in the file, which leaves the decoder in another state than a fresh one.
TEST_F(MixerTest, AStreamedEffectPlayedAgainStartsFromItsBeginning) {
  std::vector<uint8_t> joined = ToneBytes(0.3, 44100, 2), low = ToneBytes(0.3, 22050, 1);
  joined.insert(joined.end(), low.begin(), low.end());
  const fs::path path = dir / "again.mp3";
  WriteBytes(path, joined);
  auto s = EffectStream::Open(path.string(), 44100, 2);
  ASSERT_NE(s, nullptr);
  const std::vector<uint8_t> first = Streamed(*s);
  for (size_t readBefore : {size_t(0), size_t(3000), size_t(100000), size_t(1000000)}) {
    SCOPED_TRACE(readBefore);
    s->Rewind();
    std::vector<uint8_t> part(readBefore);
    s->Fill(part.data(), part.size());
    EXPECT_TRUE(Streamed(*s) == first);
  }
}

// Opening, playing and closing every effect channel over and over while the mixer's thread mixes
// them: a decoder freed while that thread still reads it shows here (under a sanitizer build) or as
// a crash.
TEST_F(MixerTest, EffectChannelsOpenAndCloseWhileTheMixerPlaysThem) {
  const std::string longer = (dir / "longer.mp3").string();
  WriteBytes(longer, ToneBytes(3.0, 44100, 2));
  for (int round = 0; round < 200; ++round) {
    for (int ch = 0; ch < MixerAudio::kStreamedChannel; ++ch) {
      const int which = (round + ch) % 3;
      if (which == 2) {
        mixer->Close(ch);
        continue;
      }
      mixer->Open(ch, which == 0 ? tone : longer);
      mixer->Play(ch);
      EXPECT_EQ(Mix_Playing(ch), 1);
    }
    if (round % 20 == 0) SDL_Delay(30);  // let the mixer's thread run over open channels
  }
  mixer->CloseAll();
  for (int ch = 0; ch < MixerAudio::kChannels; ++ch) EXPECT_EQ(Mix_Playing(ch), 0) << "MP" << ch + 1;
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

// Resting on the map before any sound, no device runs (its thread would wake the game to mix
// silence); the first sound opens it, with each channel at its volume of the table, and it stays
// open for the sounds that follow, whichever channel they come on.
TEST_F(MixerTest, TheDeviceRunsFromTheFirstSoundOnAtTheTablesVolumes) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 0) << "a device runs before any sound";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's sound runs before any sound";
  for (int first : {MixerAudio::kStreamedChannel, 2}) {
    SCOPED_TRACE(first);
    mixer->Open(first, tone);
    mixer->Play(first);
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    EXPECT_EQ(Mix_AllocateChannels(-1), MixerAudio::kChannels);
    for (int ch = 0; ch < MixerAudio::kChannels; ++ch)
      EXPECT_EQ(Mix_Volume(ch, -1), MixerAudio::kChannelVolumes[ch]) << "MP" << ch + 1;
    EXPECT_EQ(Mix_VolumeMusic(-1), MixerAudio::kChannelVolumes[MixerAudio::kStreamedChannel]);
    EXPECT_EQ(first == MixerAudio::kStreamedChannel ? Mix_PlayingMusic() : Mix_Playing(first), 1);
    mixer->CloseAll();
    EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1) << "the device stays open after the sounds end";
    // The next round starts on a fresh device, as a game does.
    output.reset();
    CloseSoundDevice();
    output = OpenSoundOutput(log);
    mixer = dynamic_cast<MixerAudio*>(output.get());
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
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
    // The streamed channel keeps reading its file while it plays; Windows will not remove an
    // open file: the last case's sounds end first.
    mixer->CloseAll();
    fs::remove(name);
    if (k.damage != Damage::Missing) WriteBytes(name, Damaged(k.damage, good, WavBytes()));
    for (int index : {0, MixerAudio::kStreamedChannel}) {
      SoundChannel channel{index, "", false};
      EXPECT_EQ(Shown([&] { PlaySound(channel, *output, mixerDisk, name); }),
                SoundErrorFor(k.damage, name, FullPath(name)))
          << "MP" << index + 1;
      EXPECT_EQ(channel.deviceOpen, k.damage == Damage::CutInHalf) << "MP" << index + 1;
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
  for (size_t n = 0; n <= 64; ++n)
    files.emplace_back("first " + std::to_string(n) + " bytes", std::vector<uint8_t>(good.begin(), good.begin() + n));
  for (size_t n = 100; n < good.size(); n += 97)
    files.emplace_back("first " + std::to_string(n) + " bytes", std::vector<uint8_t>(good.begin(), good.begin() + n));
  for (unsigned seed = 1; seed <= 40; ++seed)
    files.emplace_back("garbage " + std::to_string(seed), Garbage(3000, seed));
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
    const std::string checked = Shown([&] { CheckSoundFile(mixerDisk, path.string()); });
    if (!checked.empty()) continue;
    ++passed;
    for (int index : {0, MixerAudio::kStreamedChannel}) {
      EXPECT_EQ(Shown([&] { mixer->Open(index, path.string()); }), "") << what << " on MP" << index + 1;
      mixer->Close(index);
    }
  }
  EXPECT_GT(passed, 10) << "the sweep should hold sounds that play";
}

// And the other way: what the mixer's decoder plays on an effect channel and on the music channel,
// the check lets through, and what neither plays it refuses: one rule for a tag of any length,
// any layer, and up to 64 KiB of anything before the first frame.
TEST_F(MixerTest, TheCheckPassesWhatTheMixerPlaysAndNoMore) {
  StartDevice();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  const std::vector<uint8_t> good = ToneBytes();
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool plays;
  } cases[] = {
      {"a plain sound", good, true},
      {"a tag of 17 MB", Tagged(17 * 1024 * 1024, good), true},
      {"Layer II", LayerTwoBytes(), true},
      {"Layer II behind a tag", Tagged(20, LayerTwoBytes()), true},
      {"1 KB of zeros, then the sound", After(std::vector<uint8_t>(1024, 0), good), true},
      {"64 KiB less a byte of junk, then the sound", After(std::vector<uint8_t>(65535, 'x'), good), true},
      {"64 KiB of junk, then the sound", After(std::vector<uint8_t>(65536, 'x'), good), false},
      {"a tag, 64 KiB of junk, then the sound", Tagged(20, After(std::vector<uint8_t>(65536, 0), good)), false},
      {"a tag only", Tagged(20, {}), false},
      {"text", std::vector<uint8_t>(500, 'x'), false},
      {"garbage", Garbage(3000), false},
  };
  const fs::path path = dir / "judged.mp3";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.bytes);
    EXPECT_EQ(Shown([&] { CheckSoundFile(mixerDisk, path.string()); }).empty(), c.plays);
    EXPECT_EQ(EffectStream::Open(path.string(), rate, channels) != nullptr, c.plays) << "an effect channel";
    Mix_Music* music = Mix_LoadMUS(path.string().c_str());
    EXPECT_EQ(music != nullptr, c.plays) << "the music channel";
    if (music) Mix_FreeMusic(music);
  }
}

// A driver that does not start, or a device that does not open (the disk driver told to write
// where it cannot), falls back at the first sound, which still plays on the silent device; the
// game says so once.
TEST(SoundDevice, ADeviceThatCannotOpenFallsBackToTheSilentOneAndSaysSo) {
  const std::string tone = (fs::temp_directory_path() / ("kladivo-fallback-" + test::UniqueTag() + ".mp3")).string();
  WriteTone(tone);
  const struct {
    const char *what, *driver;
  } cases[] = {{"no such driver", "no-such-driver"}, {"a device that does not open", "disk"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_setenv("SDL_AUDIODRIVER", c.driver, 1);
    SDL_setenv("SDL_DISKAUDIOFILE", "/no-such-folder/out.raw", 1);
    std::ostringstream log;
    auto output = OpenSoundOutput(log);
    auto* mixer = dynamic_cast<MixerAudio*>(output.get());
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(log.str(), "") << "nothing of the sound starts before the first sound";
    mixer->Open(0, tone);
    mixer->Play(0);
    EXPECT_EQ(Mix_Playing(0), 1);
    mixer->Open(1, tone);
    const std::string said = log.str();
    ASSERT_NE(said.find("plays silently"), std::string::npos) << said;
    EXPECT_EQ(said.find("plays silently"), said.rfind("plays silently")) << "said once: " << said;
    output.reset();
    CloseSoundDevice();
    SDL_Quit();
  }
  SDL_setenv("SDL_DISKAUDIOFILE", "", 1);
  fs::remove(tone);
}

}  // namespace
}  // namespace kl
