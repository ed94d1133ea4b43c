// The fuzzers' seeds of hostile files, made here rather than kept: MP3s behind tags, zeros and
// junk, Layer II frames, JPEGs of every coding cut short or with a scan repeated, bitmaps with
// more behind their rows, and reads of every kind of path. Each is small; libFuzzer grows them.
// Usage: fuzz_seeds FOLDER   (writes FOLDER/<target>/<name>; scripts/fuzz.sh adds the game's own files)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "file_writers.h"
#include "support/damaged_files.h"
#include "support/jpeg_files.h"
#include "support/sound_files.h"

namespace {

using kl::test::Bytes;
namespace fs = std::filesystem;

void Put(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  std::FILE* f = std::fopen((folder / name).c_str(), "wb");
  if (!f || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())) {
    std::perror((folder / name).c_str());
    std::exit(1);
  }
  std::fclose(f);
}

Bytes Joined(Bytes a, const Bytes& b) { return kl::test::After(std::move(a), b); }

Bytes Cut(const Bytes& b, size_t percent) { return Bytes(b.begin(), b.begin() + b.size() * percent / 100); }

// A picture with detail in every row, as R, G, B samples.
Bytes Samples(int w, int h) {
  Bytes s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.push_back(uint8_t(x * 7 + y * 3)), s.push_back(uint8_t(200 - y * 5)), s.push_back(uint8_t((x ^ y) * 9));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];
  using kl::test::Tagged;

  // Sounds.
  std::vector<float> tone(44100 / 10);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(2 * M_PI * 440.0 * double(i) / 44100);
  const Bytes mp3 = kl::art::EncodeMp3(tone, 64), layerTwo = kl::test::LayerTwoBytes(4);
  const fs::path sound = out / "sound_check";
  Put(sound, "tone", mp3);
  Put(sound, "tagged", Tagged(300, mp3));
  Put(sound, "tag-past-the-first-read", Tagged(140 * 1024, mp3));
  Put(sound, "zeros-then-sound", Joined(Bytes(1024, 0), mp3));
  Put(sound, "junk-then-sound", Joined(Bytes(65535, 'x'), mp3));
  Put(sound, "too-much-junk", Joined(Bytes(65536, 'x'), mp3));
  Put(sound, "layer-2", layerTwo);
  Put(sound, "tagged-layer-2", Tagged(20, layerTwo));
  Put(sound, "tag-only", Tagged(20, {}));
  Put(sound, "first-bytes", Bytes(mp3.begin(), mp3.begin() + 10));
  Put(sound, "wav", kl::test::WavBytes());

  // Pictures, for picture_file: the first byte picks the extension (0 ".bmp", 1 ".jpg").
  const Bytes samples = Samples(24, 24);
  auto jpeg = [&](bool progressive, bool arithmetic) {
    return kl::test::EncodeJpeg(24, 24, 3, samples, JCS_RGB, JCS_YCbCr, false, progressive, arithmetic);
  };
  const Bytes baseline = jpeg(false, false), progressive = jpeg(true, false), arithmetic = jpeg(false, true),
              arithmeticProgressive = jpeg(true, true);
  std::vector<kl::art::Rgb8> rgb;
  for (size_t i = 0; i + 2 < samples.size(); i += 3) rgb.push_back({samples[i], samples[i + 1], samples[i + 2]});
  const Bytes bmp = kl::art::EncodeBmp(24, 24, rgb);
  const fs::path picture = out / "picture_file", bitmap = out / "bitmap";
  const std::vector<std::pair<std::string, Bytes>> jpegs = {
      {"arithmetic", arithmetic},
      {"arithmetic-progressive", arithmeticProgressive},
      {"arithmetic-cut-in-half", Cut(arithmetic, 50)},
      {"arithmetic-cut-at-90", Cut(arithmetic, 90)},
      {"arithmetic-progressive-cut-in-half", Cut(arithmeticProgressive, 50)},
      {"progressive-cut-in-half", Cut(progressive, 50)},
      {"without-end-marker", Bytes(baseline.begin(), baseline.end() - 2)},
      {"scan-repeated-300-times", kl::test::RepeatScan(progressive, 1, 300)},
      {"first-scan-repeated-40-times", kl::test::RepeatScan(progressive, 0, 40)},
  };
  for (const auto& [name, bytes] : jpegs) Put(picture, name, Joined({1}, bytes));
  const Bytes bmpWithMore = Joined(bmp, Bytes(4096, 0x5A));
  Put(picture, "bitmap-with-more-behind", Joined({0}, bmpWithMore));
  Put(bitmap, "with-more-behind", bmpWithMore);

  // Reads, for disk_files: the path's kind, the number of reads, five bytes a read (what, limit,
  // offset), then the file's bytes.
  const fs::path files = out / "disk_files";
  const Bytes reads = {4, 0, 0, 0, 0, 0, 1, 0, 4, 0, 0, 2, 0, 100, 0, 3, 3, 0, 16, 0, 0};
  const char* const kinds[] = {"file", "folder", "fifo", "device", "link", "missing", "too-long"};
  for (uint8_t kind = 0; kind < 7; ++kind) {
    Bytes b = {kind};
    b.insert(b.end(), reads.begin(), reads.end());
    Put(files, kinds[kind], Joined(b, mp3));
  }
  return 0;
}
