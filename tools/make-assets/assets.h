// The generator's list of work: one drawing per picture file and one composition per sound file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace kl::art {

struct PictureJob {
  std::string name;
  int width, height;
  bool keyed;
  std::function<Canvas()> draw;
};

struct SoundJob {
  std::string name;
  int kbps;
  std::function<std::vector<float>()> compose;
};

inline constexpr int kRate = 44100;

// Built from the game's own tables: every picture and sound file the game reads.
std::vector<PictureJob> PictureJobs();
std::vector<SoundJob> SoundJobs();

// Writes every file into folder; returns the number of files whose bytes changed.
int GenerateAll(const std::string& folder, int threads);

// One PNG with every picture at natural size, keyed ones over a checkerboard, the map's hot
// areas outlined, and a composed preview of each level.
void WriteContactSheet(const std::string& out, const std::string& folder);

// The icon's sizes for the desktop, and the one the window shows.
inline constexpr int kIconSizes[] = {48, 64, 128, 256};
inline constexpr int kWindowIconSize = 64;
// The sizes inside the Windows program's icon: the shell's small, list, large and tile sizes.
inline constexpr int kWindowsIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The icon as straight RGBA, 4 bytes a pixel.
std::vector<uint8_t> IconRgba(int size);
// Writes folder/hicolor/NxN/apps/kladivo.png for each size, folder/window_icon.h and
// folder/kladivo.ico (the Windows program's icon, every kWindowsIconSizes); returns the
// number of files whose bytes changed.
int WriteIcons(const std::string& folder);

}  // namespace kl::art
