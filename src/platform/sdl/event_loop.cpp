// The event loop of the game window and its error box.
#include "platform/sdl/event_loop.h"

#include <algorithm>
#include <thread>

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
    // 4. A new frame if anything may have moved.
    if (now - lastShownAt_ >= kRefreshMs) exposed_ = true;
    if (dirty_ || exposed_) Repaint();
    // 5. The pointer's shape over what lies under it.
    UpdateCursor();
    // 6. Sleep until the next tick, but briefly, so that keys and clicks are taken at once.
    auto wake = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMaxSleepMs);
    if (const auto next = game_.NextDue()) wake = std::min(wake, clock_.At(*next));
    std::this_thread::sleep_until(wake);
  }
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
  const auto start = measure_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  const int w = window_.ClientWidth(), h = window_.ClientHeight();
  const auto order = game_.form.DrawingOrder();
  // Most ticks move nothing (the map lies over a scene at rest): then the frame is not composed.
  if (!exposed_ && fb_.width == w && fb_.height == h && drawn_.Same(order)) {
    ++stats_.skipped;
    dirty_ = false;
    return;
  }
  if (fb_.width != w || fb_.height != h) fb_.Resize(w, h);
  game_.Paint(fb_);
  drawn_.Take(order);
  ++stats_.composed;
  if (measure_) stats_.composeMs.push_back(static_cast<float>(MsSince(start)));
  dirty_ = false;
  // A scene moved only under the map composes the same frame: it is not sent to the display again.
  if (!exposed_ && fb_.width == shown_.width && fb_.height == shown_.height && fb_.px == shown_.px) return;
  exposed_ = false;
  const auto showStart = measure_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  window_.Upload(fb_);
  window_.Present();
  if (measure_) {
    stats_.showMs.push_back(static_cast<float>(MsSince(showStart)));
    if (!stats_.firstShownUnixMs) stats_.firstShownUnixMs = UnixMs();
  }
  lastShownAt_ = clock_.Now();
  ++stats_.presented;
  std::swap(fb_, shown_);
  if (fb_.width != w || fb_.height != h) fb_.Resize(w, h);
}

void EventLoop::UpdateCursor() {
  const bool overGame = pointerInside_ && SDL_GetMouseFocus() == window_.window();
  window_.SetCursor(overGame ? game_.CursorAt(pointerX_, pointerY_) : Cursor::crDefault);
}

}  // namespace kl
