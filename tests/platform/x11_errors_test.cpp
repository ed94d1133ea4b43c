// On a real X display: an X error about a window that is already gone must not end the game.
// (ctest runs the platform tests on SDL's dummy driver, where this skips; the end-to-end run
// runs it again on its own X server, with SDL_VIDEODRIVER=x11.)
#include <gtest/gtest.h>

#if __has_include(<X11/Xlib.h>)
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_video_start.h"

namespace kl {
namespace {

// SDL wakes a wait for events by sending an event, over a second connection, to its newest
// window: the error box, while one is open. Closing the box just then made the X server answer
// the late wake-up with BadWindow, and Xlib's default answer to an error ended the game.
TEST(X11Errors, AWakeUpThatReachesAClosedBoxDoesNotEndTheGame) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!std::getenv("DISPLAY") || !driver || std::string(driver) != "x11") {
    GTEST_SKIP() << "needs an X display and SDL_VIDEODRIVER=x11 (tests/e2e/run.sh runs it so)";
  }
  std::string why;
  ASSERT_TRUE(StartVideo(why)) << why;
  SDL_Window* box = SDL_CreateWindow("box", 0, 0, 200, 80, SDL_WINDOW_HIDDEN);
  ASSERT_NE(box, nullptr) << SDL_GetError();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(box, &info)) << SDL_GetError();
  Display* game = info.info.x11.display;
  const Window gone = info.info.x11.window;
  Display* wakeUps = XOpenDisplay(nullptr);
  ASSERT_NE(wakeUps, nullptr);

  SDL_DestroyWindow(box);
  XSync(game, False);  // the server has destroyed the box
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = gone;
  e.xclient.format = 32;
  XSendEvent(wakeUps, gone, False, NoEventMask, &e);
  XSync(wakeUps, False);  // the BadWindow comes back here

  // Still running: the error was dropped.
  XCloseDisplay(wakeUps);
  SDL_Quit();
}

}  // namespace
}  // namespace kl
#endif
