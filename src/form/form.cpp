// The component set with its design settings.
#include "form/form.h"

#include <chrono>

#include "form/layout.h"
#include "toolkit/error.h"

namespace kl {

namespace {

// Builds the form from the component lists in form.h: each macro expands the same list
// differently, so the constructor's initialisers, the drawing order and the sprite, timer and
// channel lists keep one order. The helpers return components already filled with their design
// settings. The uniform draw behind the placement and the checked access to a level's open flag
// are here too.
Sprite Make(const char* name, int32_t l, int32_t t, int32_t w, int32_t h, bool transparent, bool visible = true) {
  Sprite s;
  s.name = name;
  s.Left = l;
  s.Top = t;
  s.Width = w;
  s.Height = h;
  s.Transparent = transparent;
  s.Visible = visible;
  return s;
}

Label MakeLabel() {
  Label l;
  l.name = "Label1";
  l.Caption = "Label1";
  l.Left = 64;
  l.Top = 144;
  l.Width = 50;
  l.Height = 20;
  return l;
}

SoundChannel MakeChannel(int number) {
  SoundChannel c;
  c.index = number - 1;
  return c;
}

}  // namespace

int32_t RandomSource::Below(int32_t n) {
  // Counts calls, not engine outputs: a call with n <= 0 counts, while a rejected value adds
  // nothing.
  ++draws;
  if (n <= 0) return 0;
  // Rejection sampling keeps the draw uniform and independent of the standard library.
  const uint32_t range = static_cast<uint32_t>(n);
  // A multiple of range; for n = 10 it is 4294967290, so the six values from there up are drawn
  // again, as they would favour remainders 0 to 5.
  const uint32_t limit = UINT32_MAX - (UINT32_MAX % range);
  uint32_t v;
  do {
    v = static_cast<uint32_t>(engine_());
  } while (v >= limit);
  return static_cast<int32_t>(v % range);
}

// The trailing comma lets one list run into the next and finally into audio(a).
#define KL_SPRITE_INIT(name, left, top, width, height, transparent, visible) \
  name(Make(#name, left, top, width, height, transparent, visible)),
#define KL_LABEL_INIT(name) name(MakeLabel()),
#define KL_TIMER_INIT(name, interval) name(timers, #name, interval),
#define KL_CHANNEL_INIT(name, number) name(MakeChannel(number)),

TForm1::TForm1(AudioOutput& a, const FileSource& fs)
    : KL_FORM_SCENE(KL_SPRITE_INIT, KL_LABEL_INIT) KL_FORM_TIMERS(KL_TIMER_INIT) KL_FORM_CHANNELS(KL_CHANNEL_INIT)
          audio(a),
      files(fs) {
  map.Enabled = false;  // designed disabled; FormCreate enables it
  window.Width = kFormWidth;
  window.Height = kFormHeight;
  clockSeed = [] {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                 std::chrono::system_clock::now().time_since_epoch().count());
  };
}

#undef KL_SPRITE_INIT
#undef KL_LABEL_INIT
#undef KL_TIMER_INIT
#undef KL_CHANNEL_INIT

std::vector<SceneItem> TForm1::DrawingOrder() {
#define KL_SPRITE_ITEM(name, ...) SceneItem{&name, nullptr},
#define KL_LABEL_ITEM(name) SceneItem{nullptr, &name},
  return {KL_FORM_SCENE(KL_SPRITE_ITEM, KL_LABEL_ITEM)};
#undef KL_SPRITE_ITEM
#undef KL_LABEL_ITEM
}

std::vector<Sprite*> TForm1::Sprites() {
#define KL_SPRITE_ITEM(name, ...) &name,
// Expands to nothing, which leaves the label out.
#define KL_LABEL_ITEM(name)
  return {KL_FORM_SCENE(KL_SPRITE_ITEM, KL_LABEL_ITEM)};
#undef KL_SPRITE_ITEM
#undef KL_LABEL_ITEM
}

std::vector<Timer*> TForm1::AllTimers() {
#define KL_TIMER_ITEM(name, interval) &name,
  return {KL_FORM_TIMERS(KL_TIMER_ITEM)};
#undef KL_TIMER_ITEM
}

SoundChannel& TForm1::Channel(int number) {
#define KL_CHANNEL_ITEM(name, number) &name,
  // Position in the list picks the channel, not its number column, so the list must stay in number
  // order.
  SoundChannel* all[] = {KL_FORM_CHANNELS(KL_CHANNEL_ITEM)};
#undef KL_CHANNEL_ITEM
  return *all[number - 1];
}

uint8_t& LevelOpenAt(GameState& s, int32_t n) {
  // Checked before indexing, so level 0 throws instead of reaching in front of the array.
  if (n < 1 || n > kLevelCount) throw GameError("Range check error");
  return s.LevelOpen[n - 1];
}

}  // namespace kl
