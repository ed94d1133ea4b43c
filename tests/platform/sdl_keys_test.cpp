// Key translation: the game's keys arrive with their virtual-key codes, and no other key can be
// taken for one of them.
#include <gtest/gtest.h>

#include <set>

#include "platform/sdl/sdl_keys.h"

namespace kl {
namespace {

TEST(VirtualKeys, NamedKeysGetTheirCodes) {
  const struct {
    SDL_Keycode key;
    uint16_t vk;
  } cases[] = {
      {SDLK_w, 87},     {SDLK_a, 65},     {SDLK_d, 68},     {SDLK_z, 90},     {SDLK_0, 48},
      {SDLK_9, 57},     {SDLK_SPACE, 32}, {SDLK_LEFT, 37},  {SDLK_UP, 38},    {SDLK_RIGHT, 39},
      {SDLK_DOWN, 40},  {SDLK_RETURN, 13}, {SDLK_ESCAPE, 27}, {SDLK_TAB, 9},   {SDLK_BACKSPACE, 8},
      {SDLK_F1, 112},   {SDLK_F12, 123},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyFor(c.key), c.vk) << SDL_GetKeyName(c.key);
}

// The key handler compares the low byte with W, D and A and the whole code with Space and the
// arrows: every other key on the keyboard must miss all of them.
TEST(VirtualKeys, NoOtherKeyPassesForAGameKey) {
  const std::set<SDL_Keycode> gameKeys = {SDLK_w, SDLK_a, SDLK_d, SDLK_SPACE, SDLK_LEFT, SDLK_UP, SDLK_RIGHT};
  std::set<SDL_Keycode> all;
  for (int c = 0; c < 128; ++c) all.insert(c);
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) all.insert(SDL_SCANCODE_TO_KEYCODE(sc));
  for (SDL_Keycode k : all) {
    if (gameKeys.count(k)) continue;
    const uint16_t vk = VirtualKeyFor(k);
    const uint8_t low = vk & 0xFF;
    EXPECT_TRUE(low != 87 && low != 68 && low != 65 && vk != 32 && vk != 37 && vk != 38 && vk != 39)
        << "key " << k << " (" << SDL_GetKeyName(k) << ") gives " << vk;
  }
}

}  // namespace
}  // namespace kl
