// Key translation: SDL key codes to the 16-bit virtual-key codes the game's key handler tests.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace kl {

// A code that matches none of the game's keys, for every key the table does not name.
inline constexpr uint16_t kUnmappedKey = 0xFF;

// Letters come as their upper-case code whatever Shift or Caps Lock says: SDL's key code of a
// letter is its lower-case form, untouched by the modifiers. The keypad's keys follow NumLock in
// `mod` (a key event's modifier state).
uint16_t VirtualKeyFor(SDL_Keycode key, Uint16 mod);

// F11, and Enter (either one) with Alt held: the window's fullscreen switch, never a key for the game.
bool IsFullscreenKey(SDL_Keycode key, Uint16 mod);

}  // namespace kl
