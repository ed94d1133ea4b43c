// The generated game files: every picture and sound the game names exists, loads, and is usable.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "assets.h"
#include "form/file_catalog.h"
#include "form/level_table.h"
#include "form/poses.h"
#include "support/game_files.h"
#include "support/unique_tag.h"
#include "toolkit/picture.h"

namespace kl {
namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Rows of a keyed picture that hold at least one drawn (not see-through) pixel.
bool RowDrawn(const Picture& p, int y) {
  for (int x = 0; x < p.width; ++x)
    if (p.At(x, y) != p.KeyColour()) return true;
  return false;
}

// The files the build made, read through the same door as the game's.
struct GameFiles : ::testing::Test {};

TEST_F(GameFiles, EveryPictureLoadsAtItsSizeAndKind) {
  for (const PictureFile& file : AllPictureFiles()) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(test::GameFiles().Has(file.name));
    PicturePtr p = LoadPictureFile(test::GameFiles(), file.name);
    EXPECT_EQ(p->width, file.width);
    EXPECT_EQ(p->height, file.height);
    EXPECT_EQ(p->isBitmap, EndsWith(file.name, ".bmp"));
    if (file.keyed) {
      EXPECT_TRUE(p->isBitmap) << "only bitmaps can be see-through";
    }
  }
}

TEST_F(GameFiles, KeyedBitmapsAreNeitherAllKeyNorAllDrawn) {
  for (const PictureFile& file : AllPictureFiles()) {
    if (!file.keyed) continue;
    SCOPED_TRACE(file.name);
    PicturePtr p = LoadPictureFile(test::GameFiles(), file.name);
    const uint32_t key = p->KeyColour();
    size_t keyCount = 0;
    for (uint32_t c : p->argb) keyCount += c == key;
    const double drawn = 1.0 - double(keyCount) / double(p->argb.size());
    // Something shows, and something around it is see-through.
    EXPECT_GT(drawn, 0.10);
    EXPECT_LT(drawn, 0.999);
  }
}

TEST_F(GameFiles, OpaquePicturesAreNotFlat) {
  for (const PictureFile& file : AllPictureFiles()) {
    if (file.keyed) continue;
    SCOPED_TRACE(file.name);
    PicturePtr p = LoadPictureFile(test::GameFiles(), file.name);
    double sum = 0, sum2 = 0;
    for (uint32_t c : p->argb) {
      const double v = ((c >> 16) & 0xFF) * 0.3 + ((c >> 8) & 0xFF) * 0.59 + (c & 0xFF) * 0.11;
      sum += v;
      sum2 += v * v;
    }
    const double n = double(p->argb.size());
    EXPECT_GT(std::sqrt(sum2 / n - (sum / n) * (sum / n)), 4.0) << "a picture of one flat colour";
  }
}

// The character stands at Top 402 with height 118, walls sit on the ground strip at 520, and
// the walking enemies share the ground: each must touch its picture's bottom row, or it floats.
TEST_F(GameFiles, ThingsOnTheGroundTouchTheirBottomRow) {
  std::vector<std::string> grounded(std::begin(kPoseFiles), std::end(kPoseFiles));
  for (const LevelRow& r : kLevels) {
    grounded.push_back(r.wall);
    if (r.enemyBaseLine == 520) grounded.push_back(r.enemy);
  }
  for (const std::string& name : grounded) {
    SCOPED_TRACE(name);
    PicturePtr p = LoadPictureFile(test::GameFiles(), name);
    EXPECT_TRUE(RowDrawn(*p, p->height - 1) || RowDrawn(*p, p->height - 2));
  }
}

TEST_F(GameFiles, WalkingPosesDifferFromStandingAndLeftFromRight) {
  auto load = [](Pose pose) { return LoadPictureFile(test::GameFiles(), PoseFile(pose)); };
  const auto standR = load(Pose::StandingRight), walkR = load(Pose::WalkingRight);
  const auto standL = load(Pose::StandingLeft), walkL = load(Pose::WalkingLeft);
  EXPECT_NE(standR->argb, walkR->argb);
  EXPECT_NE(standL->argb, walkL->argb);
  EXPECT_NE(standR->argb, standL->argb);
}

struct Decoded {
  long rate = 0;
  std::vector<float> samples;  // first channel
};

Decoded DecodeMp3(const std::string& path) {
  Decoded out;
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return out;
  mpg123_format_none(mh);
  mpg123_format(mh, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  mpg123_format(mh, 48000, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  mpg123_format(mh, 22050, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
    int channels = 0, encoding = 0;
    mpg123_getformat(mh, &out.rate, &channels, &encoding);
    std::vector<float> buf(16384);
    size_t got = 0;
    for (;;) {
      const int rc = mpg123_read(mh, buf.data(), buf.size() * sizeof(float), &got);
      for (size_t i = 0; i < got / sizeof(float); i += channels) out.samples.push_back(buf[i]);
      if (rc != MPG123_OK) break;
    }
    mpg123_close(mh);
  }
  mpg123_delete(mh);
  return out;
}

// The length the generator composed, as the encoder's tag frame at the file's start records it:
// the frames that follow the tag, less the encoder's delay and padding. 0 when there is no tag.
size_t TaggedLength(const std::vector<uint8_t>& mp3) {
  const size_t head = std::min<size_t>(mp3.size(), 256);
  for (size_t at = 0; at + 8 <= head; ++at) {
    if (std::memcmp(&mp3[at], "Info", 4) != 0 && std::memcmp(&mp3[at], "Xing", 4) != 0) continue;
    auto be32 = [&](size_t i) {
      return uint32_t(mp3[i]) << 24 | uint32_t(mp3[i + 1]) << 16 | mp3[i + 2] << 8 | mp3[i + 3];
    };
    const uint32_t flags = be32(at + 4);
    if (!(flags & 1)) return 0;
    const uint32_t frames = be32(at + 8);
    size_t lame = at + 8 + 4 + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    if (lame + 24 > mp3.size() || std::memcmp(&mp3[lame], "LAME", 4) != 0) return 0;
    const size_t delay = (size_t(mp3[lame + 21]) << 4) | (mp3[lame + 22] >> 4);
    const size_t padding = (size_t(mp3[lame + 22] & 0x0F) << 8) | mp3[lame + 23];
    return size_t(frames) * 1152 - delay - padding;
  }
  return 0;
}

bool IsMusic(const std::string& name) {
  return std::any_of(std::begin(kLevels), std::end(kLevels), [&](const LevelRow& r) { return name == r.music; });
}

TEST_F(GameFiles, EverySoundDecodesAudibleAtItsLengthWithoutClipping) {
  const auto jobs = art::SoundJobs();
  for (const std::string& name : AllSoundFiles()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(test::GameFiles().Has(name));
    const Decoded d = DecodeMp3(test::GameFilePath(name));
    ASSERT_EQ(d.rate, 44100);
    const double seconds = double(d.samples.size()) / d.rate;
    if (IsMusic(name)) {
      // A level's tune plays once: it lasts as long as a level is played, and is heard all through.
      EXPECT_GE(seconds, 300.0);
      EXPECT_LE(seconds, 330.0);
      const size_t second = static_cast<size_t>(d.rate);
      for (size_t at = 0; at + 4 * second <= d.samples.size(); at += second) {
        double sum = 0;
        for (size_t i = at; i < at + second; ++i) sum += double(d.samples[i]) * d.samples[i];
        const double rms = std::sqrt(sum / double(second));
        EXPECT_GT(rms, 0.005) << "silent from " << at / second << " s";  // -46 dBFS
      }
    } else {
      EXPECT_GE(seconds, 0.05);
      EXPECT_LE(seconds, 4.0) << "an effect should be short";
    }
    // The encoder's padding is trimmed: the decoded sound is exactly as long as the composed one,
    // which the generator wrote into the file's tag.
    auto job = std::find_if(jobs.begin(), jobs.end(), [&](const art::SoundJob& j) { return j.name == name; });
    ASSERT_NE(job, jobs.end());
    const size_t composed = TaggedLength(test::GameFiles().Read(name));
    EXPECT_GT(composed, 0u) << "no length tag";
    EXPECT_EQ(d.samples.size(), composed);

    float peak = 0;
    double energy = 0;
    for (float v : d.samples) {
      peak = std::max(peak, std::abs(v));
      energy += double(v) * v;
    }
    const double rms = std::sqrt(energy / std::max<size_t>(1, d.samples.size()));
    EXPECT_LT(peak, 0.90f) << "no louder than -1 dBFS, so it never clips";
    EXPECT_GT(peak, 0.25f) << "loud enough to hear";
    EXPECT_GT(rms, 0.02) << "mostly silent";
  }
}

// Same source, same bytes: a second run into a fresh folder makes exactly the files the build made.
TEST_F(GameFiles, GeneratorIsDeterministic) {
#ifdef _WIN32
  // The game's files are drawn by the native (Linux) generator in every build; the generator
  // compiled for Windows computes its sounds with another C library's mathematics, so its bytes
  // may differ from those files without either being wrong.
  GTEST_SKIP() << "the Windows build's files come from the native generator";
#endif
  // One folder per run, so that two builds testing at once (the sanitizer tree reads the release
  // tree's files) do not share it.
  const std::string here = test::GameFolder();
  const std::string fresh =
      (std::filesystem::temp_directory_path() /
       ("kladivo-assets-again-" + std::to_string(std::hash<std::string>{}(here)) + "-" + test::UniqueTag()))
          .string();
  std::filesystem::remove_all(fresh);
  art::GenerateAll(fresh, 2);
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::vector<std::string> names = AllSoundFiles();
  for (const PictureFile& p : AllPictureFiles()) names.push_back(p.name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bytes(test::GameFilePath(name)), bytes(fresh + "/" + name));
  }
  std::filesystem::remove_all(fresh);
}

}  // namespace
}  // namespace kl
