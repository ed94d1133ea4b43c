// kladivo in a web page: the same game on the page's canvas, its sound through SDL_mixer once
// the player's first click or key lets the page play sound, its error box drawn on the page.
// main sets the game up and starts the loop, which goes on in the page's own timers after main
// has returned (the program's runtime stays alive with the page).
//
// Test switches, from the page's address (page.js puts them in the environment):
//   ?seed=N   KLADIVO_TEST_SEED=N: every level set-up seeds the placement with N.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/game.h"
#include "platform/common/pad_input.h"
#include "platform/common/test_seed.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_text.h"
#include "platform/web/page_canvas.h"
#include "platform/web/page_loop.h"
#include "platform/web/page_message_box.h"
#include "toolkit/error_report.h"
#include "toolkit/file_source.h"

namespace {

// The window's client area the scene was made for: as the desktop's standard frame leaves it.
constexpr int32_t kClientWidth = 1201, kClientHeight = 581;

// Everything the game needs for as long as the page is open.
struct PageGame {
  explicit PageGame(SDL_Window* window)
      : canvas{window, kClientWidth, kClientHeight, kl::Game::DesignedWindow().colour} {}

  // The game afresh: the one before silenced and gone, a new one created (FormCreate).
  kl::Game& NewGame() {
    audio->CloseAll();
    game.reset();
    reporter = std::make_unique<kl::ErrorReporter>(kl::BoxTitle("kladivo"), &boxes, &std::cerr);
    game = std::make_unique<kl::Game>(*audio, files, *reporter, &text);
    kl::ApplyTestSeed(*game, std::cerr);
    game->Create();
    return *game;
  }

  std::unique_ptr<kl::AudioOutput> audio = kl::OpenSoundOutput(std::cerr, kl::SoundStart::AtOnce);
  kl::TtfText text;
  kl::PageMessageBoxes boxes;
  kl::DiskFiles files;
  std::unique_ptr<kl::ErrorReporter> reporter;
  std::unique_ptr<kl::Game> game;
  kl::PageCanvas canvas;
  // The browser tells no key repeat: a held pad way repeats at the game's own figures.
  kl::SdlGamepads pads{kl::KeyRepeat{}, std::cerr};
  kl::PageLoop loop{canvas, boxes, [this]() -> kl::Game& { return NewGame(); }};
};

}  // namespace

int main() {
  // The page's keys are the game's (Space and the arrows would scroll it): SDL reads them from
  // the whole page, not only a focused canvas, and while no text is typed it keeps them all
  // from the browser (SDL_StopTextInput below).
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "kladivo: cannot start: " << SDL_GetError() << std::endl;
    return 1;
  }
  // The window is the page's canvas; SDL reads its keys and pointer, the loop draws it itself.
  SDL_Window* window = SDL_CreateWindow(kl::Game::DesignedWindow().caption, 0, 0, kClientWidth, kClientHeight, 0);
  if (!window) {
    std::cerr << "kladivo: cannot open the canvas: " << SDL_GetError() << std::endl;
    return 1;
  }
  TTF_Init();
  SDL_StopTextInput();
  auto* page = new PageGame(window);  // kept for the page's life
  page->boxes.onClosed = [page] { page->reporter->BoxClosed(page->loop.Now()); };
  if (page->pads.Start()) page->loop.Pads(&page->pads);
  page->canvas.FollowRoom();
  page->loop.Start();
  return 0;
}
