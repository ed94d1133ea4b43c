// The one thread's loop: events, due ticks, a new frame when something visible changed (at most
// one per display refresh), the pointer's shape, then a wait for the next event, the next tick
// or the next frame, whichever comes first.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "app/game.h"
#include "platform/sdl/scene_snapshot.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_window.h"

namespace kl {

// Milliseconds since the window was created, on the steady clock.
class LoopClock {
 public:
  using Clock = std::chrono::steady_clock;
  void Start() { start_ = Clock::now(); }
  int64_t Now() const { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count(); }
  Clock::time_point At(int64_t ms) const { return start_ + std::chrono::milliseconds(ms); }

 private:
  Clock::time_point start_ = Clock::now();
};

// Figures of the frames shown, for measuring (see main.cpp: KLADIVO_FRAME_STATS). Only the counts
// are kept always; times are taken only when the loop is asked to measure.
struct FrameStats {
  uint64_t skipped = 0, composed = 0, presented = 0;  // skipped: nothing visible had changed
  std::vector<float> composeMs, showMs;               // each frame's, when measured
  int64_t firstShownUnixMs = 0;                       // wall time of the first frame shown
};

class EventLoop {
 public:
  // An unchanged frame is sent again this often: a display that dropped a frame (some drivers
  // drop the first one after the window is mapped) is never left blank for long.
  static constexpr int64_t kRefreshMs = 1000;
  // How long after start the window's frame may still be fitted to its outer size.
  static constexpr int64_t kFitFrameForMs = 2000;

  EventLoop(Game& game, GameWindow& window, SdlMessageBoxes& box, const LoopClock& clock);
  // Runs until the game window is closed.
  void Run();
  const FrameStats& Stats() const { return stats_; }
  // Takes each frame's compose and present times (off by default: the loop reads no clock for them).
  void Measure(bool on) { measure_ = on; }

 private:
  using Clock = std::chrono::steady_clock;
  void Handle(const SDL_Event& e);
  void Repaint();
  void UpdateCursor();
  void WaitUntil(Clock::time_point wake);

  Game& game_;
  GameWindow& window_;
  SdlMessageBoxes& box_;
  const LoopClock& clock_;
  Framebuffer fb_;  // the frame as last composed, whole
  SceneSnapshot drawn_;
  bool quit_ = false;
  bool dirty_ = true;    // something ran that may have changed the scene
  bool exposed_ = true;  // the whole frame must be composed and sent again
  bool pointerInside_ = false;
  int pointerX_ = 0, pointerY_ = 0;
  Clock::duration framePeriod_{};
  Clock::time_point nextFrameAt_{}, lastShownAt_{};
  bool frameSettled_ = false;
  uint32_t outerSizeSets_;  // the form's count of outer-size settings the window has followed
  FrameStats stats_;
  bool measure_ = false;
};

}  // namespace kl
