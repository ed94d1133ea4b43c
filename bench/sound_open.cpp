// How long PlaySound stands the game still when it opens a long sound on an effect channel:
// makes a tone MP3 of the given length (5 minutes unless told), then times PlaySound on MP1 over
// the mixer on SDL's silent "dummy" device, and, for comparison, the mixer decoding the same file
// whole. Prints the figures; asserts nothing.
//
// Usage: bench-sound-open [MINUTES] [OPENS]
#include <SDL.h>
#include <SDL_mixer.h>
#include <lame/lame.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "toolkit/file_source.h"
#include "toolkit/sound_channel.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A quiet 440 Hz tone, stereo, 44.1 kHz, 128 kbit/s: the kind of file a player saves.
bool WriteTone(const std::string& path, double seconds) {
  const int rate = 44100, block = rate;
  lame_t l = lame_init();
  lame_set_in_samplerate(l, rate);
  lame_set_num_channels(l, 2);
  lame_set_brate(l, 128);
  if (lame_init_params(l) < 0) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::vector<short> pcm(block);
  std::vector<unsigned char> out(block * 2 + 7200);
  const long total = static_cast<long>(rate * seconds);
  for (long at = 0; at < total; at += block) {
    const int n = static_cast<int>(std::min<long>(block, total - at));
    for (int i = 0; i < n; ++i) pcm[i] = static_cast<short>(6000 * std::sin(2 * M_PI * 440.0 * double(at + i) / rate));
    const int w = lame_encode_buffer(l, pcm.data(), pcm.data(), n, out.data(), static_cast<int>(out.size()));
    std::fwrite(out.data(), 1, static_cast<size_t>(w), f);
  }
  const int w = lame_encode_flush(l, out.data(), static_cast<int>(out.size()));
  std::fwrite(out.data(), 1, static_cast<size_t>(w), f);
  std::fclose(f);
  lame_close(l);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 5.0;
  const int opens = argc > 2 ? std::atoi(argv[2]) : 20;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kladivo-sound-open-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "long.mp3").string();
  if (!WriteTone(path, minutes * 60)) {
    std::cerr << "bench-sound-open: cannot write " << path << "\n";
    return 2;
  }
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto output = kl::OpenSoundOutput(std::cerr);
  kl::SoundChannel mp1{0, "", false};
  const kl::DiskFiles files;
  std::vector<double> ms;
  for (int i = 0; i < opens; ++i) {
    const auto start = Clock::now();
    kl::PlaySound(mp1, *output, files, path);
    ms.push_back(MsSince(start));
  }
  std::sort(ms.begin(), ms.end());
  const auto start = Clock::now();
  Mix_Chunk* whole = Mix_LoadWAV(path.c_str());
  const double wholeMs = MsSince(start);
  if (whole) Mix_FreeChunk(whole);
  std::printf("a %.1f-minute MP3 (%ju bytes) on MP1, %d opens: PlaySound min %.2f ms, median %.2f ms, max %.2f ms\n",
              minutes, static_cast<uintmax_t>(std::filesystem::file_size(path)), opens, ms.front(), ms[ms.size() / 2],
              ms.back());
  std::printf("the mixer decoding the same file whole: %.0f ms\n", wholeMs);
  output.reset();
  kl::CloseSoundDevice();
  SDL_Quit();
  std::filesystem::remove_all(dir);
  return 0;
}
