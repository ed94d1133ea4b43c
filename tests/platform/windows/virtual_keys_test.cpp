// The key table's codes are Windows' own: each key the table names, against the VK_ constant
// Windows gives that key (the codes the game's key handler was written against).
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/sdl/sdl_keys.h"
#include "toolkit/virtual_keys.h"

namespace kl {
namespace {

// Runs the lookup alone, with no window or event: each row gives a keycode and modifier state and
// the one code expected back. Left and right Shift, Ctrl and Alt must come out as the code without
// a side, so VK_SHIFT and not VK_LSHIFT.
TEST(WindowsVirtualKeys, EveryKeyOfTheTableHasWindowsOwnCode) {
  const struct {
    SDL_Keycode key;
    // Num Lock decides for the keypad digits and period, so some stand here twice: SDLK_KP_9 is
    // VK_NUMPAD9 with KMOD_NUM and VK_PRIOR without it. The keypad's operators and Enter are
    // expected without it.
    Uint16 mod;
    // Letters and digits have no VK_ name; their code is the capital letter or digit itself.
    // SDLK_a is 97 but must give 'A', 65, with or without Shift.
    int vk;
  } cases[] = {
      {SDLK_BACKSPACE, KMOD_NONE, VK_BACK},
      {SDLK_TAB, KMOD_NONE, VK_TAB},
      {SDLK_RETURN, KMOD_NONE, VK_RETURN},
      {SDLK_KP_ENTER, KMOD_NONE, VK_RETURN},
      {SDLK_LSHIFT, KMOD_NONE, VK_SHIFT},
      {SDLK_RSHIFT, KMOD_NONE, VK_SHIFT},
      {SDLK_LCTRL, KMOD_NONE, VK_CONTROL},
      {SDLK_RCTRL, KMOD_NONE, VK_CONTROL},
      {SDLK_LALT, KMOD_NONE, VK_MENU},
      {SDLK_RALT, KMOD_NONE, VK_MENU},
      {SDLK_PAUSE, KMOD_NONE, VK_PAUSE},
      {SDLK_CAPSLOCK, KMOD_NONE, VK_CAPITAL},
      {SDLK_ESCAPE, KMOD_NONE, VK_ESCAPE},
      {SDLK_SPACE, KMOD_NONE, VK_SPACE},
      {SDLK_PAGEUP, KMOD_NONE, VK_PRIOR},
      {SDLK_PAGEDOWN, KMOD_NONE, VK_NEXT},
      {SDLK_END, KMOD_NONE, VK_END},
      {SDLK_HOME, KMOD_NONE, VK_HOME},
      {SDLK_LEFT, KMOD_NONE, VK_LEFT},
      {SDLK_UP, KMOD_NONE, VK_UP},
      {SDLK_RIGHT, KMOD_NONE, VK_RIGHT},
      {SDLK_DOWN, KMOD_NONE, VK_DOWN},
      {SDLK_INSERT, KMOD_NONE, VK_INSERT},
      {SDLK_DELETE, KMOD_NONE, VK_DELETE},
      {SDLK_F1, KMOD_NONE, VK_F1},
      {SDLK_F11, KMOD_NONE, VK_F11},
      {SDLK_F12, KMOD_NONE, VK_F12},
      {SDLK_KP_0, KMOD_NUM, VK_NUMPAD0},
      {SDLK_KP_5, KMOD_NUM, VK_NUMPAD5},
      {SDLK_KP_9, KMOD_NUM, VK_NUMPAD9},
      {SDLK_KP_PERIOD, KMOD_NUM, VK_DECIMAL},
      {SDLK_KP_MULTIPLY, KMOD_NONE, VK_MULTIPLY},
      {SDLK_KP_PLUS, KMOD_NONE, VK_ADD},
      {SDLK_KP_MINUS, KMOD_NONE, VK_SUBTRACT},
      {SDLK_KP_DIVIDE, KMOD_NONE, VK_DIVIDE},
      {SDLK_KP_0, KMOD_NONE, VK_INSERT},
      {SDLK_KP_1, KMOD_NONE, VK_END},
      {SDLK_KP_2, KMOD_NONE, VK_DOWN},
      {SDLK_KP_3, KMOD_NONE, VK_NEXT},
      {SDLK_KP_4, KMOD_NONE, VK_LEFT},
      {SDLK_KP_5, KMOD_NONE, VK_CLEAR},
      {SDLK_KP_6, KMOD_NONE, VK_RIGHT},
      {SDLK_KP_7, KMOD_NONE, VK_HOME},
      {SDLK_KP_8, KMOD_NONE, VK_UP},
      {SDLK_KP_9, KMOD_NONE, VK_PRIOR},
      {SDLK_KP_PERIOD, KMOD_NONE, VK_DELETE},
      {SDLK_a, KMOD_NONE, 'A'},
      {SDLK_w, KMOD_SHIFT, 'W'},
      {SDLK_0, KMOD_NONE, '0'},
  };
  for (const auto& c : cases) {
    // A mismatch does not stop the loop, so one run lists each wrong row; the modifiers tell a
    // keypad key's two rows apart.
    EXPECT_EQ(VirtualKeyFor(c.key, c.mod), c.vk) << SDL_GetKeyName(c.key) << " with modifiers " << c.mod;
  }
  // The game's own names for the keys it reads.
  EXPECT_EQ(kKeySpace, VK_SPACE);
  EXPECT_EQ(kKeyLeft, VK_LEFT);
  EXPECT_EQ(kKeyUp, VK_UP);
  EXPECT_EQ(kKeyRight, VK_RIGHT);
  // The main Enter and the keypad's both give VK_RETURN above, so this one name covers both.
  EXPECT_EQ(kKeyEnter, VK_RETURN);
}

}  // namespace
}  // namespace kl
