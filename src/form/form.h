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

// The components, each listed once; the members, their design settings, the drawing order and
// the lists of timers and channels are all made from these lists.
// The sprites and the label in creation order, which is the drawing order (back to front):
//   SPRITE(name, Left, Top, Width, Height, Transparent, Visible) and LABEL(name).
#define KL_FORM_SCENE(SPRITE, LABEL)                   \
  SPRITE(Pozadie, 88, 64, 25, 25, false, true)         \
  SPRITE(ZivotEnemy, 232, 200, 33, 33, true, true)     \
  SPRITE(Postava, 136, 64, 25, 25, true, true)         \
  SPRITE(Platforma, 0, 0, 89, 89, false, true)         \
  SPRITE(Kladivo, 112, 64, 25, 25, true, true)         \
  SPRITE(Arrow, 160, 64, 25, 25, false, true)          \
  SPRITE(StojateKladivo, 184, 64, 25, 25, false, true) \
  SPRITE(murik, 208, 64, 25, 25, true, true)           \
  SPRITE(ImageBullet, 168, 200, 33, 33, true, true)    \
  SPRITE(Image, 200, 200, 33, 33, true, false)         \
  SPRITE(ImgMince, 232, 64, 25, 25, true, true)        \
  LABEL(Label1)                                        \
  SPRITE(IMGminca, 288, 64, 25, 25, true, true)        \
  SPRITE(ImageEnemy, 136, 200, 33, 33, true, true)     \
  SPRITE(map, 256, 56, 33, 33, false, true)            \
  SPRITE(black, 336, 8, 113, 89, false, true)
// The timers with their design intervals in ms: TIMER(name, Interval).
#define KL_FORM_TIMERS(TIMER) \
  TIMER(SkokTimer, 1000)      \
  TIMER(KladivoTimer, 1000)   \
  TIMER(TrampolinaTimer, 10)  \
  TIMER(zoskok, 1000)         \
  TIMER(EnemyTimer, 100)      \
  TIMER(StrelaTimer, 30)
// The sound channels: CHANNEL(name, number).
#define KL_FORM_CHANNELS(CHANNEL) \
  CHANNEL(MP1, 1) CHANNEL(MP2, 2) CHANNEL(MP3, 3) CHANNEL(MP4, 4) CHANNEL(MP5, 5) CHANNEL(MP6, 6)

struct TForm1 {
  // The sounds play through `audio`; every picture and sound is read from `files`.
  TForm1(AudioOutput& audio, const FileSource& files);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  GameState state;
  FormWindow window;

#define KL_SPRITE_MEMBER(name, ...) Sprite name;
#define KL_LABEL_MEMBER(name) Label name;
  KL_FORM_SCENE(KL_SPRITE_MEMBER, KL_LABEL_MEMBER)
#undef KL_SPRITE_MEMBER
#undef KL_LABEL_MEMBER

  TimerQueue timers;  // before the timers, which join it
#define KL_TIMER_MEMBER(name, interval) Timer name;
  KL_FORM_TIMERS(KL_TIMER_MEMBER)
#undef KL_TIMER_MEMBER

#define KL_CHANNEL_MEMBER(name, number) SoundChannel name;
  KL_FORM_CHANNELS(KL_CHANNEL_MEMBER)
#undef KL_CHANNEL_MEMBER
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
