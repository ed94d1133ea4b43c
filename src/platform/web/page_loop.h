// The game's loop in a page: a browser runs no blocking loop, so the loop is a pass at a time,
// each asking the page's timer for the next wake (the next ticks due, the next frame, or at the
// latest a second on), and input wakes it at once. A pass: the page's controls and room, the
// events, the ticks due by now (each at its own due time, as on the desktop), a new frame when
// something visible changed (at most one a display refresh), the pointer's shape.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "app/game.h"
#include "platform/common/pad_input.h"
#include "platform/common/scene_snapshot.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/web/page_canvas.h"
#include "platform/web/page_message_box.h"
#include "session/session_recorder.h"

namespace kl {

class PageLoop {
 public:
  static constexpr int64_t kRefreshMs = 1000;
  // As on the desktop: ticks due within this many milliseconds of the first are served in one wake.
  static constexpr int64_t kTickSlackMs = 2;
  // The display's refresh the frames keep to.
  static constexpr double kFramePeriodMs = 1000.0 / 60;

  // `newGame` makes a game afresh (the one before it gone) and runs its FormCreate: at the start,
  // and when the player starts recording.
  PageLoop(PageCanvas& canvas, PageMessageBoxes& box, std::function<Game&()> newGame);
  // Milliseconds since the game was created: the game's clock.
  int64_t Now() const;
  // The game's start and the first pass; the loop goes on by itself from then on, for as long as
  // the page is open.
  void Start();
  // The browser's game controllers (the Gamepad API, through SDL) give the game keys and clicks.
  void Pads(SdlGamepads* pads) { pads_ = pads; }

 private:
  static void Wake();
  void Pass();
  void Handle(const SDL_Event& e);
  void Repaint();
  void ToggleRecording();
  PadScene PadSceneNow() const;
  void Apply(const std::vector<PadAction>& actions);
  void Publish();

  // A fresh game at time 0 of a fresh clock, the whole frame to be drawn.
  void StartGame();

  std::function<Game&()> newGame_;
  Game* game_ = nullptr;
  PageCanvas& canvas_;
  PageMessageBoxes& box_;
  SdlGamepads* pads_ = nullptr;
  double startMs_ = 0;
  Framebuffer fb_;
  SceneSnapshot drawn_;
  bool dirty_ = true, exposed_ = true;
  bool pointerInside_ = false;
  int32_t pointerX_ = 0, pointerY_ = 0;
  double lastShownMs_ = -1e9;
  std::ostringstream session_;
  std::unique_ptr<SessionRecorder> recorder_;
  uint64_t composed_ = 0, passes_ = 0;
  double firstShownMs_ = -1;
};

}  // namespace kl
