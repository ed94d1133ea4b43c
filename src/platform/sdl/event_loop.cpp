// The event loop of the game window and its error box.
#include "platform/sdl/event_loop.h"

#include <algorithm>
#include <thread>

#include "platform/os/timer_resolution.h"

#include "platform/sdl/sdl_keys.h"

namespace kl {

namespace {

double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// The next event already in SDL's queue; nothing is read from the display. SDL's own marker of
// a poll's end stays queued: taken away, it would make every wait read the display twice.
bool TakeQueued(SDL_Event& e) {
  return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) > 0 ||
         SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_POLLSENTINEL + 1, SDL_LASTEVENT) > 0;
}

}  // namespace

EventLoop::EventLoop(Game& game, GameWindow& window, SdlMessageBoxes& box, const LoopClock& clock)
    : game_(game), window_(window), box_(box), clock_(clock), outerSizeSets_(game.OuterSizeRequests()) {}

void EventLoop::Measure(bool on) { measure_ = on; }

void EventLoop::Run() {
  framePeriod_ =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / window_.RefreshRate()));
  lastShownAt_ = Clock::now();
  while (!quit_) {
    // 1. Every pending event: keys, mouse, the windows' own events, the box's. The wait at the
    //    end of the pass read them from the display into SDL's queue.
    SDL_Event e;
    while (!quit_ && TakeQueued(e)) Handle(e);
    if (quit_) break;
    const int64_t now = clock_.Now();
    // 2. The window's frame, while the window manager may still be telling its borders.
    if (!frameSettled_) {
      if (window_.BordersKnown()) window_.FitFrame();
      frameSettled_ = window_.Fitted() || now > kFitFrameForMs;
    }
    // The level set-up sets the window's outer size again, over any size the player gave it.
    if (game_.OuterSizeRequests() != outerSizeSets_) {
      outerSizeSets_ = game_.OuterSizeRequests();
      window_.RestoreOuterSize();
      exposed_ = true;
    }
    // 3. The ticks due by now; periods missed meanwhile are skipped by the timers themselves.
    //    A session played back delivers its own ticks and input instead, each at its time.
    if (playback_) {
      if (!PlayDueLines(now)) quit_ = true;
    } else if (const auto due = game_.NextDue(); due && *due <= now) {
      game_.RunDueTimers(now);
      dirty_ = true;
    }
    // The controllers' held Left or Right repeats, at the desktop's pace. The game's clock is
    // brought to now first, so that the repeat is the game's at its own time.
    if (pads_) {
      if (const auto due = pads_->NextDue(); due && *due <= now) {
        if (!playback_) game_.RunDueTimers(now);
        Apply(pads_->Due(now, PadSceneNow()));
      }
    }
    // 4. A new frame if anything may have moved, at most one per refresh of the display: the
    //    ticks in between still run, each at its own time, and the frame shows where they led.
    const auto wall = Clock::now();
    if (wall - lastShownAt_ >= std::chrono::milliseconds(kRefreshMs)) exposed_ = true;
    if ((dirty_ || exposed_) && wall >= nextFrameAt_) Repaint();
    // 5. The pointer's shape over what lies under it.
    UpdateCursor();
    // 6. Wait for the next ticks (those due within the slack of the first, served together), the
    //    next frame if one is waiting, or the next event.
    Clock::time_point wake = lastShownAt_ + std::chrono::milliseconds(kRefreshMs);
    if (const auto next = playback_ ? playback_->NextAt() : game_.NextWake(kTickSlackMs))
      wake = std::min(wake, clock_.At(*next));
    if (pads_) {
      if (const auto due = pads_->NextDue()) wake = std::min(wake, clock_.At(*due));
    }
    if (dirty_ || exposed_) wake = std::min(wake, nextFrameAt_);
    if (!frameSettled_) wake = std::min(wake, Clock::now() + std::chrono::milliseconds(10));
    WaitUntil(wake);
  }
}

bool EventLoop::PlayDueLines(int64_t now) {
  for (;;) {
    const auto at = playback_->NextAt();
    if (at && *at > now) return true;
    dirty_ = true;
    if (playback_->Step() != ScriptRunner::Outcome::Running) return false;
  }
}

void EventLoop::WaitUntil(Clock::time_point wake) {
  ++stats_.passes;
  const auto left = wake - Clock::now();
  if (left <= Clock::duration::zero()) {
    // Nothing to wait for: the display's events are still read, once a pass.
    SDL_PumpEvents();
    return;
  }
  // Rounded up to whole milliseconds: a tick is never taken before its time.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  if (ms <= kShortWaitMs && FineTimerResolution::EventWaitOversleeps()) {
    // A wait that would oversleep into the next period: slept through, then the window's
    // events are read (an event meanwhile waits at most this long).
    // In whole milliseconds: a shorter sleep there ends at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    SDL_PumpEvents();
    return;
  }
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(ms, kRefreshMs)));
}

void EventLoop::Handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    quit_ = true;
    return;
  }
  if (padDriver_ && padDriver_->Handle(e)) return;
  if (pads_ && SdlGamepads::Takes(e)) {
    std::vector<PadAction> actions;
    pads_->Handle(e, clock_.Now(), PadSceneNow(), actions);
    Apply(actions);
    return;
  }
  if (box_.HandleEvent(e)) return;
  switch (e.type) {
    case SDL_KEYDOWN:
      if (IsFullscreenKey(e.key.keysym.sym, e.key.keysym.mod)) {
        if (!e.key.repeat) ToggleFullscreen();
        break;
      }
      // Auto-repeats included: each is one more key-down for the game.
      if (playback_) break;
      {
        const uint16_t key = VirtualKeyFor(e.key.keysym.sym, e.key.keysym.mod);
        game_.KeyDown(key);
      }
      dirty_ = true;
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.windowID != window_.Id()) break;
      // The system pointer arriving where a controller put it: the game had that move already.
      if (warpedTo_) {
        const bool ours = *warpedTo_ == std::pair{e.motion.x, e.motion.y};
        warpedTo_.reset();
        if (ours) break;
      }
      // The game sees every point as on the scene at scale 1.
      const SceneView view = window_.View();
      pointerInside_ = true;
      pointerX_ = view.SceneX(e.motion.x);
      pointerY_ = view.SceneY(e.motion.y);
      if (playback_) break;
      game_.MouseMove(pointerX_, pointerY_);
      dirty_ = true;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.windowID != window_.Id() || playback_) break;
      const SceneView view = window_.View();
      const int32_t x = view.SceneX(e.button.x), y = view.SceneY(e.button.y);
      const bool left = e.button.button == SDL_BUTTON_LEFT;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        game_.MousePress(x, y, left);
      } else {
        game_.MouseRelease(x, y, left);
      }
      dirty_ = true;
      break;
    }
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
  // The scene's size at scale 1: at scale 1 in a window, the window's client area.
  const SceneView view = window_.View();
  const int w = view.width, h = view.height;
  const auto order = game_.Scene();
  dirty_ = false;
  std::vector<Area> parts;
  if (exposed_ || !(view == view_) || fb_.width != view.PixelWidth() || fb_.height != view.PixelHeight()) {
    if (fb_.width != view.PixelWidth() || fb_.height != view.PixelHeight())
      fb_.Resize(view.PixelWidth(), view.PixelHeight());
    view_ = view;
    parts = {Area{0, 0, w, h}};
  } else {
    // Most ticks change nothing that shows (the map lies over the scene): then nothing is composed.
    parts = drawn_.Changes(order, w, h);
    if (parts.empty()) {
      ++stats_.skipped;
      return;
    }
  }
  exposed_ = false;
  // Only the parts that changed are composed, at the view's scale.
  for (Area& a : parts) {
    a = view.Scaled(a);
    game_.Paint(fb_, a, view.scale);
  }
  drawn_.Take(order, w, h);
  ++stats_.composed;
  if (measure_) stats_.composeMs.push_back(static_cast<float>(MsSince(start)));
  const auto showStart = Clock::now();
  const std::vector<Area> written = window_.Write(fb_, parts, view, Game::DesignedWindow().colour);
  // A surface that a resize left behind: the whole frame goes again into the new one.
  if (!window_.Present(written)) exposed_ = true;
  if (measure_) {
    stats_.showMs.push_back(static_cast<float>(MsSince(showStart)));
    if (!stats_.firstShownUnixMs)
      stats_.firstShownUnixMs =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
  }
  ++stats_.presented;
  lastShownAt_ = Clock::now();
  nextFrameAt_ = start + framePeriod_;
}

void EventLoop::ToggleFullscreen() {
  window_.ToggleFullscreen();
  exposed_ = true;
}

PadScene EventLoop::PadSceneNow() {
  PadScene scene;
  scene.boxOpen = box_.IsOpen();
  if (!scene.boxOpen) scene.places = game_.OpenMapPlaces();
  if (pointerInside_) scene.pointer = std::pair{pointerX_, pointerY_};
  return scene;
}

void EventLoop::Apply(const std::vector<PadAction>& actions) {
  for (const PadAction& a : actions) {
    switch (a.kind) {
      case PadAction::Kind::Fullscreen:
        ToggleFullscreen();
        break;
      case PadAction::Kind::BoxOk:
        box_.Confirm();
        break;
      case PadAction::Kind::Key:
        if (playback_) break;
        game_.KeyDown(a.key);
        dirty_ = true;
        break;
      case PadAction::Kind::PointerTo:
        PointTo(a.x, a.y);
        break;
      case PadAction::Kind::Click:
        if (playback_) break;
        game_.MousePress(a.x, a.y, true);
        game_.MouseRelease(a.x, a.y, true);
        dirty_ = true;
        break;
    }
  }
}

void EventLoop::PointTo(int32_t x, int32_t y) {
  if (playback_) return;
  const SceneView view = window_.View();
  // The middle of the scene's pixel, in the window's units.
  const int wx = static_cast<int>((int64_t{x} * view.scale + view.scale / 2 + view.left) / view.density);
  const int wy = static_cast<int>((int64_t{y} * view.scale + view.scale / 2 + view.top) / view.density);
  pointerInside_ = true;
  pointerX_ = x;
  pointerY_ = y;
  game_.MouseMove(x, y);
  dirty_ = true;
  warpedTo_ = std::pair{wx, wy};
  SDL_WarpMouseInWindow(window_.window(), wx, wy);
}

void EventLoop::UpdateCursor() {
  const bool overGame = pointerInside_ && SDL_GetMouseFocus() == window_.window();
  window_.SetCursor(overGame ? game_.CursorAt(pointerX_, pointerY_) : Cursor::crDefault);
}

}  // namespace kl
