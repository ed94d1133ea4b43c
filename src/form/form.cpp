// The component set with its design settings.
#include "form/form.h"

#include <chrono>

#include "form/layout.h"
#include "toolkit/error.h"

namespace kl {

namespace {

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
  ++draws;
  if (n <= 0) return 0;
  // Rejection sampling keeps the draw uniform and independent of the standard library.
  const uint32_t range = static_cast<uint32_t>(n);
  const uint32_t limit = UINT32_MAX - (UINT32_MAX % range);
  uint32_t v;
  do {
    v = static_cast<uint32_t>(engine_());
  } while (v >= limit);
  return static_cast<int32_t>(v % range);
}

TForm1::TForm1(AudioOutput& a, const FileSource& fs)
    : Pozadie(Make("Pozadie", 88, 64, 25, 25, false)),
      ZivotEnemy(Make("ZivotEnemy", 232, 200, 33, 33, true)),
      Postava(Make("Postava", 136, 64, 25, 25, true)),
      Platforma(Make("Platforma", 0, 0, 89, 89, false)),
      Kladivo(Make("Kladivo", 112, 64, 25, 25, true)),
      Arrow(Make("Arrow", 160, 64, 25, 25, false)),
      StojateKladivo(Make("StojateKladivo", 184, 64, 25, 25, false)),
      murik(Make("murik", 208, 64, 25, 25, true)),
      ImageBullet(Make("ImageBullet", 168, 200, 33, 33, true)),
      Image(Make("Image", 200, 200, 33, 33, true, false)),
      ImgMince(Make("ImgMince", 232, 64, 25, 25, true)),
      Label1(MakeLabel()),
      IMGminca(Make("IMGminca", 288, 64, 25, 25, true)),
      ImageEnemy(Make("ImageEnemy", 136, 200, 33, 33, true)),
      map(Make("map", 256, 56, 33, 33, false)),
      black(Make("black", 336, 8, 113, 89, false)),
      SkokTimer(timers, "SkokTimer", 1000),
      KladivoTimer(timers, "KladivoTimer", 1000),
      TrampolinaTimer(timers, "TrampolinaTimer", 10),
      zoskok(timers, "zoskok", 1000),
      EnemyTimer(timers, "EnemyTimer", 100),
      StrelaTimer(timers, "StrelaTimer", 30),
      MP1(MakeChannel(1)),
      MP2(MakeChannel(2)),
      MP3(MakeChannel(3)),
      MP4(MakeChannel(4)),
      MP5(MakeChannel(5)),
      MP6(MakeChannel(6)),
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

std::vector<SceneItem> TForm1::DrawingOrder() {
  std::vector<SceneItem> order;
  for (Sprite* s : {&Pozadie, &ZivotEnemy, &Postava, &Platforma, &Kladivo, &Arrow, &StojateKladivo, &murik,
                    &ImageBullet, &Image, &ImgMince}) {
    order.push_back({s, nullptr});
  }
  order.push_back({nullptr, &Label1});
  for (Sprite* s : {&IMGminca, &ImageEnemy, &map, &black}) order.push_back({s, nullptr});
  return order;
}

std::vector<Sprite*> TForm1::Sprites() {
  std::vector<Sprite*> out;
  for (const SceneItem& it : DrawingOrder())
    if (it.sprite) out.push_back(it.sprite);
  return out;
}

std::vector<Timer*> TForm1::AllTimers() {
  return {&SkokTimer, &KladivoTimer, &TrampolinaTimer, &zoskok, &EnemyTimer, &StrelaTimer};
}

SoundChannel& TForm1::Channel(int number) {
  SoundChannel* all[] = {&MP1, &MP2, &MP3, &MP4, &MP5, &MP6};
  return *all[number - 1];
}

uint8_t& LevelOpenAt(GameState& s, int32_t n) {
  if (n < 1 || n > kLevelCount) throw GameError("Range check error");
  return s.LevelOpen[n - 1];
}

}  // namespace kl
