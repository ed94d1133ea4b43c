// The one table from SDL keys to virtual-key codes.
#include "platform/sdl/sdl_keys.h"

#include "toolkit/virtual_keys.h"

namespace kl {

namespace {

struct KeyRow {
  SDL_Keycode key;
  uint16_t vk;
  // The keypad's digits and point with NumLock off act as the keys printed under them: the
  // arrows, Home, End and the rest. 0: the same code whatever NumLock says.
  uint16_t vkNumLockOff = 0;
};

constexpr KeyRow kKeys[] = {
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},
    {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},
    {SDLK_SPACE, kKeySpace},
    {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},
    {SDLK_HOME, 36},
    {SDLK_LEFT, kKeyLeft},
    {SDLK_UP, kKeyUp},
    {SDLK_RIGHT, kKeyRight},
    {SDLK_DOWN, 40},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},
    {SDLK_F1, 112},
    {SDLK_F2, 113},
    {SDLK_F3, 114},
    {SDLK_F4, 115},
    {SDLK_F5, 116},
    {SDLK_F6, 117},
    {SDLK_F7, 118},
    {SDLK_F8, 119},
    {SDLK_F9, 120},
    {SDLK_F10, 121},
    {SDLK_F11, 122},
    {SDLK_F12, 123},
    // The keypad: its digit with NumLock on, the key printed under it with NumLock off.
    {SDLK_KP_0, 96, 45},
    {SDLK_KP_1, 97, 35},
    {SDLK_KP_2, 98, 40},
    {SDLK_KP_3, 99, 34},
    {SDLK_KP_4, 100, kKeyLeft},
    {SDLK_KP_5, 101, 12},
    {SDLK_KP_6, 102, kKeyRight},
    {SDLK_KP_7, 103, 36},
    {SDLK_KP_8, 104, kKeyUp},
    {SDLK_KP_9, 105, 33},
    {SDLK_KP_PERIOD, 110, 46},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_DIVIDE, 111},
};

}  // namespace

uint16_t VirtualKeyFor(SDL_Keycode key, Uint16 mod) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>('0' + (key - SDLK_0));
  for (const KeyRow& row : kKeys)
    if (row.key == key) return (mod & KMOD_NUM) == 0 && row.vkNumLockOff != 0 ? row.vkNumLockOff : row.vk;
  return kUnmappedKey;
}

bool IsFullscreenKey(SDL_Keycode key, Uint16 mod) {
  return key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0);
}

}  // namespace kl
