// The error box: what closes it and what does not, its title, and its drawn icon.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_message_box.h"

namespace kl {
namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    TTF_Init();
    box = std::make_unique<SdlMessageBoxes>(nullptr);
    box->onClosed = [this] { ++closed; };
    box->Show("kladivo", "Cannot open file \"/tmp/game/map.jpg\". No such file or directory.");
    ASSERT_TRUE(box->IsOpen());
  }
  void TearDown() override {
    box.reset();
    TTF_Quit();
    SDL_Quit();
  }

  SDL_Event Key(SDL_Keycode k, Uint32 window, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
  }
  SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = box->WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  std::unique_ptr<SdlMessageBoxes> box;
  int closed = 0;
};

// Enter and Escape act when pressed; Space, like a click on the button, when released.
TEST_F(MessageBoxTest, ClosingKeysCloseItFromEitherWindowOtherKeysDoNot) {
  const struct {
    SDL_Keycode key;
    bool closesOnPress, closesOnRelease;
  } cases[] = {{SDLK_RETURN, true, false}, {SDLK_KP_ENTER, true, false}, {SDLK_ESCAPE, true, false},
               {SDLK_SPACE, false, true},  {SDLK_a, false, false},       {SDLK_TAB, false, false},
               {SDLK_LEFT, false, false}};
  const Uint32 gameWindow = 0xBEEF;  // a key that lands on the game window is the box's too
  for (const auto& c : cases) {
    for (Uint32 window : {box->WindowId(), gameWindow}) {
      SCOPED_TRACE(SDL_GetKeyName(c.key));
      closed = 0;
      if (!box->IsOpen()) box->Show("kladivo", "Integer overflow.");
      EXPECT_TRUE(box->HandleEvent(Key(c.key, window))) << "the box takes every key while open";
      EXPECT_EQ(closed, c.closesOnPress ? 1 : 0);
      EXPECT_TRUE(box->HandleEvent(Key(c.key, window, SDL_KEYDOWN, 1))) << "an auto-repeat";
      EXPECT_EQ(closed, c.closesOnPress ? 1 : 0);
      EXPECT_TRUE(box->HandleEvent(Key(c.key, window, SDL_KEYUP)));
      EXPECT_EQ(closed, c.closesOnPress || c.closesOnRelease ? 1 : 0);
      EXPECT_EQ(box->IsOpen(), !(c.closesOnPress || c.closesOnRelease));
    }
  }
}

// A key pressed while the box was open belongs to the box until released: none of its
// auto-repeats reaches the game once the box has closed. Keys the game already held, and fresh
// presses after the box closed, are the game's.
TEST_F(MessageBoxTest, NoKeyBegunInTheBoxReachesTheGame) {
  const Uint32 w = box->WindowId();
  // Space held on past its release closing the box: nothing of it follows.
  EXPECT_TRUE(box->HandleEvent(Key(SDLK_SPACE, w)));
  EXPECT_TRUE(box->HandleEvent(Key(SDLK_SPACE, w, SDL_KEYDOWN, 1)));
  EXPECT_TRUE(box->HandleEvent(Key(SDLK_SPACE, w, SDL_KEYUP)));
  ASSERT_FALSE(box->IsOpen());
  EXPECT_FALSE(box->HandleEvent(Key(SDLK_SPACE, w))) << "a new press is the game's";

  // Enter closes on its press; its repeats and its release are still the box's, and so are those
  // of W, pressed while the box was open and released after.
  box->Show("kladivo", "Integer overflow.");
  EXPECT_TRUE(box->HandleEvent(Key(SDLK_w, w)));
  EXPECT_TRUE(box->HandleEvent(Key(SDLK_RETURN, w)));
  ASSERT_FALSE(box->IsOpen());
  for (SDL_Keycode k : {SDLK_RETURN, SDLK_w}) {
    SCOPED_TRACE(SDL_GetKeyName(k));
    EXPECT_TRUE(box->HandleEvent(Key(k, w, SDL_KEYDOWN, 1)));
    EXPECT_TRUE(box->HandleEvent(Key(k, w, SDL_KEYDOWN, 1)));
    EXPECT_TRUE(box->HandleEvent(Key(k, w, SDL_KEYUP)));
    EXPECT_FALSE(box->HandleEvent(Key(k, w, SDL_KEYDOWN, 1))) << "released: no longer the box's";
    EXPECT_FALSE(box->HandleEvent(Key(k, w)));
  }

  // D held by the game before the box opened: its repeats go back to the game after the box.
  box->Show("kladivo", "Integer overflow.");
  EXPECT_TRUE(box->HandleEvent(Key(SDLK_d, w, SDL_KEYDOWN, 1)));
  EXPECT_TRUE(box->HandleEvent(Key(SDLK_ESCAPE, w)));
  ASSERT_FALSE(box->IsOpen());
  EXPECT_FALSE(box->HandleEvent(Key(SDLK_d, w, SDL_KEYDOWN, 1)));

  // A key whose release was missed is the game's again at its next fresh press.
  box->Show("kladivo", "Integer overflow.");
  EXPECT_TRUE(box->HandleEvent(Key(SDLK_a, w)));
  EXPECT_TRUE(box->HandleEvent(Key(SDLK_ESCAPE, w)));
  EXPECT_FALSE(box->HandleEvent(Key(SDLK_a, w)));
  EXPECT_FALSE(box->HandleEvent(Key(SDLK_a, w, SDL_KEYDOWN, 1)));
}

TEST_F(MessageBoxTest, OnlyAPressAndReleaseOnOkCloseIt) {
  const SDL_Rect ok = box->OkButton();
  const int inX = ok.x + ok.w / 2, inY = ok.y + ok.h / 2;
  // Pressed on OK, released off it: the player changed their mind.
  box->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, inX, inY));
  box->HandleEvent(Button(SDL_MOUSEBUTTONUP, 5, 5));
  // Pressed off OK, released on it.
  box->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 5, 5));
  box->HandleEvent(Button(SDL_MOUSEBUTTONUP, inX, inY));
  EXPECT_EQ(closed, 0);
  box->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, inX, inY));
  box->HandleEvent(Button(SDL_MOUSEBUTTONUP, inX, inY));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(box->IsOpen());
  // Once closed it takes nothing more, and is not closed twice.
  EXPECT_FALSE(box->HandleEvent(Key(SDLK_RETURN, 1)));
  EXPECT_EQ(closed, 1);
}

TEST_F(MessageBoxTest, ItsCloseButtonClosesItAndOtherWindowsEventsAreNotItsOwn) {
  SDL_Event mouseElsewhere = Button(SDL_MOUSEBUTTONDOWN, 1, 1);
  mouseElsewhere.button.windowID = box->WindowId() + 1;
  EXPECT_FALSE(box->HandleEvent(mouseElsewhere));
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = box->WindowId() + 1;
  EXPECT_FALSE(box->HandleEvent(close));
  EXPECT_EQ(closed, 0);
  close.window.windowID = box->WindowId();
  EXPECT_TRUE(box->HandleEvent(close));
  EXPECT_EQ(closed, 1);
}

TEST_F(MessageBoxTest, ShowsTheTitleTheIconAndTheButton) {
  SDL_Window* w = SDL_GetWindowFromID(box->WindowId());
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(w), "kladivo");
  SDL_Surface* s = SDL_GetWindowSurface(w);
  ASSERT_NE(s, nullptr);
  auto rgb = [s](int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4), s->format,
               &r, &g, &b);
    return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
  };
  // The icon: a red disc 32 px wide at (20, 20) crossed by a white X through its centre.
  EXPECT_EQ(rgb(20 + 5, 20 + 16), 0xC42B1Cu);
  EXPECT_EQ(rgb(20 + 16, 20 + 16), 0xFFFFFFu);
  EXPECT_EQ(rgb(20 + 1, 20 + 1), 0xFFFFFFu) << "the corner outside the disc shows the box's white";
  // The wrapped message makes the box taller than one line would.
  const SDL_Rect ok = box->OkButton();
  EXPECT_EQ(rgb(ok.x, ok.y), 0x0078D7u);
  EXPECT_GT(ok.y, 20 + 32 + 20);
}

// A box asked for before the game window is shown (a missing map at start) must not open
// behind it: it waits, keeps the game window's keys, and opens once the window is shown.
TEST(MessageBoxOwner, ABoxAskedForWhileTheGameWindowIsHiddenOpensOnceItIsShown) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  TTF_Init();
  SDL_Window* game = SDL_CreateWindow("Form1", 0, 0, 1201, 581, SDL_WINDOW_HIDDEN);
  ASSERT_NE(game, nullptr) << SDL_GetError();
  {
    SdlMessageBoxes box(game);
    int closed = 0;
    box.onClosed = [&closed] { ++closed; };
    box.Show("kladivo", "Cannot open file \"map.jpg\". No such file or directory.");
    EXPECT_TRUE(box.IsOpen()) << "the game window takes no keys while a box is due";
    EXPECT_EQ(box.WindowId(), 0u) << "no box window exists before the game window shows";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_d;
    EXPECT_TRUE(box.HandleEvent(key));

    SDL_ShowWindow(game);
    box.OwnerShown();
    ASSERT_NE(box.WindowId(), 0u);
    SDL_Window* w = SDL_GetWindowFromID(box.WindowId());
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "kladivo");
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);

    key.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(box.HandleEvent(key));
    EXPECT_FALSE(box.IsOpen());
    EXPECT_EQ(closed, 1);
    box.OwnerShown();  // showing the game window again opens nothing more
    EXPECT_FALSE(box.IsOpen());
  }
  SDL_DestroyWindow(game);
  TTF_Quit();
  SDL_Quit();
}

}  // namespace
}  // namespace kl
