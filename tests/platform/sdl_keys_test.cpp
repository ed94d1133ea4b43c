// Key translation: the game's keys arrive with their virtual-key codes, and no other key can be
// taken for one of them.
#include <gtest/gtest.h>

#include <set>

#include "platform/sdl/sdl_keys.h"
#include "toolkit/virtual_keys.h"

namespace kl {
namespace {

TEST(VirtualKeys, NamedKeysGetTheirCodes) {
  const struct {
    SDL_Keycode key;
    uint16_t vk;
  } cases[] = {
      {SDLK_w, 87},      {SDLK_a, 65},    {SDLK_d, 68},        {SDLK_z, 90},     {SDLK_0, 48},    {SDLK_9, 57},
      {SDLK_SPACE, 32},  {SDLK_LEFT, 37}, {SDLK_UP, 38},       {SDLK_RIGHT, 39}, {SDLK_DOWN, 40}, {SDLK_RETURN, 13},
      {SDLK_ESCAPE, 27}, {SDLK_TAB, 9},   {SDLK_BACKSPACE, 8}, {SDLK_F1, 112},   {SDLK_F12, 123},
  };
  for (const auto& c : cases) {
    for (Uint16 mod : {KMOD_NONE, KMOD_NUM, KMOD_SHIFT, KMOD_CAPS}) {
      EXPECT_EQ(VirtualKeyFor(c.key, mod), c.vk) << SDL_GetKeyName(c.key) << " with modifiers " << mod;
    }
  }
}

// The key handler compares the low byte with W, D and A and the whole code with Space and the
// arrows: every other key on the keyboard must miss all of them.
// (With NumLock off the keypad's 8, 4 and 6 are the arrows, below.)
TEST(VirtualKeys, NoOtherKeyPassesForAGameKey) {
  const std::set<SDL_Keycode> gameKeys = {SDLK_w,  SDLK_a,     SDLK_d,    SDLK_SPACE, SDLK_LEFT,
                                          SDLK_UP, SDLK_RIGHT, SDLK_KP_8, SDLK_KP_4,  SDLK_KP_6};
  std::set<SDL_Keycode> all;
  for (int c = 0; c < 128; ++c) all.insert(c);
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) all.insert(SDL_SCANCODE_TO_KEYCODE(sc));
  for (SDL_Keycode k : all) {
    if (gameKeys.count(k)) continue;
    for (Uint16 mod : {KMOD_NUM, KMOD_NONE}) {
      const uint16_t vk = VirtualKeyFor(k, mod);
      const uint8_t low = vk & 0xFF;
      EXPECT_TRUE(low != kKeyW && low != kKeyD && low != kKeyA && vk != kKeySpace && vk != kKeyLeft && vk != kKeyUp &&
                  vk != kKeyRight)
          << "key " << k << " (" << SDL_GetKeyName(k) << ") gives " << vk << " with modifiers " << mod;
    }
  }
}

// The keypad follows NumLock: on, its digits; off, the keys printed under them, so that 8, 4 and 6
// walk and jump like the arrows. Enter and the operators keep their codes either way.
TEST(VirtualKeys, KeypadFollowsNumLock) {
  const struct {
    SDL_Keycode key;
    uint16_t numLockOn, numLockOff;
  } cases[] = {
      {SDLK_KP_8, 104, 38},     {SDLK_KP_4, 100, 37},      {SDLK_KP_6, 102, 39},         {SDLK_KP_2, 98, 40},
      {SDLK_KP_7, 103, 36},     {SDLK_KP_9, 105, 33},      {SDLK_KP_1, 97, 35},          {SDLK_KP_3, 99, 34},
      {SDLK_KP_0, 96, 45},      {SDLK_KP_5, 101, 12},      {SDLK_KP_PERIOD, 110, 46},    {SDLK_KP_ENTER, 13, 13},
      {SDLK_KP_PLUS, 107, 107}, {SDLK_KP_MINUS, 109, 109}, {SDLK_KP_MULTIPLY, 106, 106}, {SDLK_KP_DIVIDE, 111, 111},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    EXPECT_EQ(VirtualKeyFor(c.key, KMOD_NUM), c.numLockOn);
    EXPECT_EQ(VirtualKeyFor(c.key, KMOD_NUM | KMOD_SHIFT), c.numLockOn);
    EXPECT_EQ(VirtualKeyFor(c.key, KMOD_NONE), c.numLockOff);
    EXPECT_EQ(VirtualKeyFor(c.key, KMOD_CAPS), c.numLockOff);
  }
}

// F11 and Alt+Enter are the window's: they never reach the game as a key.
TEST(VirtualKeys, FullscreenKeysAreTheWindows) {
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    bool fullscreen;
  } cases[] = {
      {SDLK_F11, KMOD_NONE, true},     {SDLK_F11, KMOD_SHIFT, true},     {SDLK_RETURN, KMOD_LALT, true},
      {SDLK_RETURN, KMOD_RALT, true},  {SDLK_KP_ENTER, KMOD_LALT, true}, {SDLK_RETURN, KMOD_NONE, false},
      {SDLK_RETURN, KMOD_CTRL, false}, {SDLK_KP_ENTER, KMOD_NUM, false}, {SDLK_F10, KMOD_NONE, false},
      {SDLK_F12, KMOD_NONE, false},    {SDLK_LALT, KMOD_LALT, false},    {SDLK_SPACE, KMOD_LALT, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsFullscreenKey(c.key, c.mod), c.fullscreen) << SDL_GetKeyName(c.key) << " with modifiers " << c.mod;
}

}  // namespace
}  // namespace kl
