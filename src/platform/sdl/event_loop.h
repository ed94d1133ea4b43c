// The window's loop: events, due ticks, a new frame when something visible changed (at most one
// per display refresh), the pointer's shape, then a wait for the next event, the next tick or
// the next frame, whichever comes first. The game and its frames run on this thread alone.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/game.h"
#include "platform/common/frame_stats.h"
#include "platform/common/scene_snapshot.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_virtual_pads.h"
#include "platform/sdl/sdl_window.h"
#include "session/script_runner.h"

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

class EventLoop {
 public:
  // An unchanged frame is sent again this often: a display that dropped a frame (some drivers
  // drop the first one after the window is mapped) is never left blank for long.
  static constexpr int64_t kRefreshMs = 1000;
  // A tick is served up to this many milliseconds after its due time, so that ticks falling due
  // close together are served in one wake: resting on the map the loop wakes about 100 times a
  // second instead of once for each timer's own phase.
  static constexpr int64_t kTickSlackMs = 2;
  // The longest wait the loop sleeps through itself where the system's wait for an event would
  // oversleep it (FineTimerResolution::EventWaitOversleeps): two periods of the 10-ms timers, so
  // that every wait in play is one (a wake may come a period and the ticks' slack after the last).
  static constexpr int64_t kShortWaitMs = 20;
  // How long after start the window's frame may still be fitted to its outer size.
  static constexpr int64_t kFitFrameForMs = 2000;

  EventLoop(Game& game, GameWindow& window, SdlMessageBoxes& box, const LoopClock& clock);
  // Runs until the game window is closed.
  void Run();
  const FrameStats& Stats() const { return stats_; }
  // Takes each frame's compose and present times (off by default: the loop reads no clock for them).
  void Measure(bool on);
  // Delivers the lines of a recorded session at their times instead of the player's keys and
  // mouse and the game's own ticks (kladivo --play); the loop ends with the session.
  void Play(ScriptRunner* session) { playback_ = session; }
  // Takes the game controllers' events: their keys and clicks go to the game as the keyboard's
  // and the mouse's do (and into the session being recorded), Start is the fullscreen switch.
  // `driver`, in tests, moves virtual controllers by a script's lines (KLADIVO_TEST_PAD).
  void Pads(SdlGamepads* pads, VirtualPads* driver = nullptr) {
    pads_ = pads;
    padDriver_ = driver;
  }

 private:
  using Clock = std::chrono::steady_clock;
  void Handle(const SDL_Event& e);
  // Composes what changed and shows it.
  void Repaint();
  void UpdateCursor();
  // F11 or Alt+Enter: the window's own keys, which the game never sees.
  void ToggleFullscreen();
  // What the controllers act on now: the box, the map's open places, the pointer.
  PadScene PadSceneNow();
  void Apply(const std::vector<PadAction>& actions);
  // The pointer to a point of the scene: the game is given the move at once, and the system's
  // pointer follows, so that the hand shows there as under a mouse.
  void PointTo(int32_t x, int32_t y);
  // The session's lines due by `now`; false once the session is over.
  bool PlayDueLines(int64_t now);
  // Waits until `wake` or the next event, reading the display's events into SDL's queue.
  void WaitUntil(Clock::time_point wake);

  Game& game_;
  GameWindow& window_;
  SdlMessageBoxes& box_;
  const LoopClock& clock_;
  Framebuffer fb_;  // the frame as last composed, whole, at the view's scale
  SceneView view_;  // where that frame lies in the window
  SceneSnapshot drawn_;
  bool quit_ = false;
  bool dirty_ = true;    // something ran that may have changed the scene
  bool exposed_ = true;  // the whole frame must be composed and sent again
  bool pointerInside_ = false;
  int pointerX_ = 0, pointerY_ = 0;
  Clock::duration framePeriod_{};
  Clock::time_point nextFrameAt_{}, lastShownAt_{};
  bool frameSettled_ = false;
  ScriptRunner* playback_ = nullptr;
  SdlGamepads* pads_ = nullptr;
  VirtualPads* padDriver_ = nullptr;
  // The window point the system pointer was sent to for a controller: the game had that move.
  std::optional<std::pair<int32_t, int32_t>> warpedTo_;
  uint32_t outerSizeSets_;  // the game's outer-size requests the window has followed
  FrameStats stats_;
  bool measure_ = false;
};

}  // namespace kl
