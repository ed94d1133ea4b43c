// TForm1: the one window with its fifteen sprites, the label, six timers and six sound channels,
// and the game state they share. Handlers receive it and work through its members.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "state/game_state.h"
#include "toolkit/audio_output.h"
#include "toolkit/file_source.h"
#include "toolkit/label.h"
#include "toolkit/painting.h"
#include "toolkit/sound_channel.h"
#include "toolkit/sprite.h"
#include "toolkit/timer.h"

namespace kl {

// The window itself as the rules see it: outer size, enabling, double-buffered painting.
struct FormWindow {
  int32_t Width = 0;
  int32_t Height = 0;
  bool Enabled = false;
  bool DoubleBuffered = false;
  // Counts the settings of the outer size, so that the real window follows each one, also one
  // that sets the size it had before the player dragged the frame.
  uint32_t OuterSizeSets = 0;
  void SetOuterSize(int32_t width, int32_t height) {
    Width = width;
    Height = height;
    ++OuterSizeSets;
  }
};

// The placement's random numbers: one generator, reseeded at every level set-up.
class RandomSource {
 public:
  void Seed(uint32_t seed) { engine_.seed(seed); }
  // A uniform whole number from 0 to n - 1, for n > 0; the same on every platform.
  int32_t Below(int32_t n);
  uint64_t draws = 0;  // how many numbers were drawn since start (the placement's tests count them)

 private:
  std::mt19937 engine_;
};

struct TForm1 {
  // The sounds play through `audio`; every picture and sound is read from `files`.
  TForm1(AudioOutput& audio, const FileSource& files);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  GameState state;
  FormWindow window;

  // Sprites and the label in creation order, which is the drawing order.
  Sprite Pozadie, ZivotEnemy, Postava, Platforma, Kladivo, Arrow, StojateKladivo, murik, ImageBullet, Image, ImgMince;
  Label Label1;
  Sprite IMGminca, ImageEnemy, map, black;

  TimerQueue timers;
  Timer SkokTimer, KladivoTimer, TrampolinaTimer, zoskok, EnemyTimer, StrelaTimer;

  SoundChannel MP1, MP2, MP3, MP4, MP5, MP6;
  AudioOutput& audio;
  const FileSource& files;

  RandomSource random;
  // Where each level set-up takes its seed from: the clock, unless a fixed seed is set.
  std::optional<uint32_t> fixedSeed;
  std::function<uint32_t()> clockSeed;

  std::vector<SceneItem> DrawingOrder();
  std::vector<Sprite*> Sprites();  // the fifteen sprites in drawing order
  std::vector<Timer*> AllTimers();
  SoundChannel& Channel(int number);  // 1..6
};

// LevelOpen[n] for n in 1..5; any other n raises "Range check error".
uint8_t& LevelOpenAt(GameState& s, int32_t n);

}  // namespace kl
