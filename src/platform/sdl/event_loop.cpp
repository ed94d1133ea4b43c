// The event loop of the game window and its error box.
#include "platform/sdl/event_loop.h"

#include <algorithm>

#include "platform/sdl/sdl_keys.h"

namespace kl {

namespace {

double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

int64_t UnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

EventLoop::EventLoop(Game& game, GameWindow& window, SdlMessageBoxes& box, const LoopClock& clock)
    : game_(game), window_(window), box_(box), clock_(clock), outerSizeSets_(game.form.window.OuterSizeSets) {}

void EventLoop::Run() {
  framePeriod_ =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / window_.RefreshRate()));
  lastShownAt_ = Clock::now();
  while (!quit_) {
    // 1. Every pending event: keys, mouse, the windows' own events, the box's.
    SDL_Event e;
    while (!quit_ && SDL_PollEvent(&e)) Handle(e);
    if (quit_) break;
    const int64_t now = clock_.Now();
    // 2. The window's frame, while the window manager may still be telling its borders.
    if (!frameSettled_) frameSettled_ = window_.FitFrame() || now > kFitFrameForMs;
    // The level set-up sets the window's outer size again, over any size the player gave it.
    if (game_.form.window.OuterSizeSets != outerSizeSets_) {
      outerSizeSets_ = game_.form.window.OuterSizeSets;
      window_.RestoreOuterSize();
      exposed_ = true;
    }
    // 3. The ticks due by now; periods missed meanwhile are skipped by the timers themselves.
    const auto due = game_.NextDue();
    if (due && *due <= now) {
      game_.RunDueTimers(now);
      dirty_ = true;
    }
    // 4. A new frame if anything may have moved, at most one per refresh of the display: the
    //    ticks in between still run, each at its own time, and the frame shows where they led.
    const auto wall = Clock::now();
    if (wall - lastShownAt_ >= std::chrono::milliseconds(kRefreshMs)) exposed_ = true;
    if ((dirty_ || exposed_) && wall >= nextFrameAt_) Repaint();
    // 5. The pointer's shape over what lies under it.
    UpdateCursor();
    // 6. Wait for the next tick, the next frame if one is waiting, or the next event.
    Clock::time_point wake = lastShownAt_ + std::chrono::milliseconds(kRefreshMs);
    if (const auto next = game_.NextDue()) wake = std::min(wake, clock_.At(*next));
    if (dirty_ || exposed_) wake = std::min(wake, nextFrameAt_);
    if (!frameSettled_) wake = std::min(wake, Clock::now() + std::chrono::milliseconds(10));
    WaitUntil(wake);
  }
}

void EventLoop::WaitUntil(Clock::time_point wake) {
  const auto left = wake - Clock::now();
  if (left <= Clock::duration::zero()) return;
  // Rounded up to whole milliseconds: a tick is never taken before its time.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(ms, kRefreshMs)));
}

void EventLoop::Handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    quit_ = true;
    return;
  }
  if (box_.HandleEvent(e)) return;
  switch (e.type) {
    case SDL_KEYDOWN:
      // Auto-repeats included: each is one more key-down for the game.
      game_.KeyDown(VirtualKeyFor(e.key.keysym.sym, e.key.keysym.mod));
      dirty_ = true;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.windowID != window_.Id()) break;
      pointerInside_ = true;
      pointerX_ = e.motion.x;
      pointerY_ = e.motion.y;
      game_.MouseMove(e.motion.x, e.motion.y);
      dirty_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID != window_.Id()) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        game_.MousePress(e.button.x, e.button.y, e.button.button == SDL_BUTTON_LEFT);
      } else {
        game_.MouseRelease(e.button.x, e.button.y, e.button.button == SDL_BUTTON_LEFT);
      }
      dirty_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != window_.Id()) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_ENTER:
          pointerInside_ = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          pointerInside_ = false;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void EventLoop::Repaint() {
  const auto start = Clock::now();
  const int w = window_.ClientWidth(), h = window_.ClientHeight();
  game_.MeasureLabel();
  const auto order = game_.form.DrawingOrder();
  dirty_ = false;
  std::vector<Area> parts;
  if (exposed_ || fb_.width != w || fb_.height != h) {
    if (fb_.width != w || fb_.height != h) fb_.Resize(w, h);
    parts = {Whole(fb_)};
  } else {
    // Most ticks change nothing that shows (the map lies over the scene): then nothing is composed.
    parts = drawn_.Changes(order, w, h);
    if (parts.empty()) {
      ++stats_.skipped;
      return;
    }
  }
  exposed_ = false;
  for (const Area& a : parts) game_.Paint(fb_, a);
  drawn_.Take(order, w, h);
  ++stats_.composed;
  if (measure_) stats_.composeMs.push_back(static_cast<float>(MsSince(start)));
  const auto showStart = measure_ ? Clock::now() : Clock::time_point{};
  window_.Show(fb_, parts);
  if (measure_) {
    stats_.showMs.push_back(static_cast<float>(MsSince(showStart)));
    if (!stats_.firstShownUnixMs) stats_.firstShownUnixMs = UnixMs();
  }
  ++stats_.presented;
  lastShownAt_ = Clock::now();
  nextFrameAt_ = start + framePeriod_;
}

void EventLoop::UpdateCursor() {
  const bool overGame = pointerInside_ && SDL_GetMouseFocus() == window_.window();
  window_.SetCursor(overGame ? game_.CursorAt(pointerX_, pointerY_) : Cursor::crDefault);
}

}  // namespace kl
