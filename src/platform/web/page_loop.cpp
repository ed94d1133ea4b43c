// One pass of the page's loop at a time, each wake on the page's timer.
#include "platform/web/page_loop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/os/browser_page.h"
#include "platform/os/page_wake.h"
#include "platform/sdl/sdl_keys.h"

namespace kl {

namespace {

PageLoop* running = nullptr;

// Input arrives between passes (SDL queues it from the page's event handlers): it wakes the loop.
int WakeOnInput(void*, SDL_Event* e) {
  if (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP || e->type == SDL_MOUSEBUTTONDOWN ||
      e->type == SDL_MOUSEBUTTONUP || e->type == SDL_MOUSEMOTION)
    WakeNow();
  return 1;
}

}  // namespace

PageLoop::PageLoop(PageCanvas& canvas, PageMessageBoxes& box, std::function<Game&()> newGame)
    : newGame_(std::move(newGame)), canvas_(canvas), box_(box) {}

int64_t PageLoop::Now() const { return static_cast<int64_t>(std::floor(PageClockMs() - startMs_)); }

void PageLoop::Wake() {
  if (running) running->Pass();
}

void PageLoop::StartGame() {
  recorder_.reset();
  box_.Dismiss();
  // The game's clock starts with it: FormCreate runs at time 0.
  startMs_ = PageClockMs();
  game_ = &newGame_();
  drawn_ = SceneSnapshot{};
  dirty_ = exposed_ = true;
}

void PageLoop::Start() {
  StartGame();
  running = this;
  SDL_AddEventWatch(WakeOnInput, nullptr);
  Pass();
}

void PageLoop::Pass() {
  ++passes_;
  // 1. The page: its controls, and the room it gives the scene (a resize, fullscreen).
  if (RecordClicked()) ToggleRecording();
  box_.TakeClick();
  if (canvas_.FollowRoom()) exposed_ = true;
  // 2. Every pending event.
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  // 3. The pads' repeats due, then the ticks due by now; periods missed meanwhile are skipped
  //    by the timers themselves.
  const int64_t now = Now();
  if (pads_) {
    if (const auto due = pads_->NextDue(); due && *due <= now) Apply(pads_->Due(now, PadSceneNow()));
  }
  if (const auto due = game_->NextDue(); due && *due <= now) {
    game_->RunDueTimers(now);
    dirty_ = true;
  }
  // 4. A new frame if anything may have moved, at most one a refresh.
  const double wall = PageClockMs();
  if (wall - lastShownMs_ >= kRefreshMs) exposed_ = true;
  double frameAt = lastShownMs_ + kFramePeriodMs;
  if ((dirty_ || exposed_) && wall >= frameAt) Repaint();
  // 5. The pointer's shape over what lies under it.
  canvas_.SetCursor(pointerInside_ ? game_->CursorAt(pointerX_, pointerY_) : Cursor::crDefault);
  Publish();
  // 6. The next wake: the next ticks, the next frame when one waits, or a second on.
  double wake = lastShownMs_ + kRefreshMs;
  if (const auto next = game_->NextWake(kTickSlackMs)) wake = std::min(wake, startMs_ + static_cast<double>(*next));
  if (pads_) {
    if (const auto due = pads_->NextDue()) wake = std::min(wake, startMs_ + static_cast<double>(*due));
  }
  if (dirty_ || exposed_) wake = std::min(wake, lastShownMs_ + kFramePeriodMs);
  // Rounded up to whole milliseconds: a tick is never taken before its time.
  WakeAfter(static_cast<int64_t>(std::ceil(std::max(0.0, wake - PageClockMs()))), Wake);
}

void PageLoop::Handle(const SDL_Event& e) {
  if (pads_ && SdlGamepads::Takes(e)) {
    std::vector<PadAction> actions;
    pads_->Handle(e, Now(), PadSceneNow(), actions);
    Apply(actions);
    return;
  }
  if (box_.HandleEvent(e)) {
    dirty_ = true;
    return;
  }
  switch (e.type) {
    case SDL_KEYDOWN:
      if (IsFullscreenKey(e.key.keysym.sym, e.key.keysym.mod)) {
        if (!e.key.repeat) TogglePageFullscreen();
        break;
      }
      game_->KeyDown(VirtualKeyFor(e.key.keysym.sym, e.key.keysym.mod));
      dirty_ = true;
      break;
    case SDL_MOUSEMOTION:
      pointerInside_ = true;
      pointerX_ = canvas_.SceneX(e.motion.x);
      pointerY_ = canvas_.SceneY(e.motion.y);
      game_->MouseMove(pointerX_, pointerY_);
      dirty_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int32_t x = canvas_.SceneX(e.button.x), y = canvas_.SceneY(e.button.y);
      const bool left = e.button.button == SDL_BUTTON_LEFT;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        game_->MousePress(x, y, left);
      } else {
        game_->MouseRelease(x, y, left);
      }
      dirty_ = true;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointerInside_ = false;
      if (e.window.event == SDL_WINDOWEVENT_ENTER) pointerInside_ = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      break;
    default:
      break;
  }
}

PadScene PageLoop::PadSceneNow() const {
  PadScene scene;
  scene.boxOpen = box_.IsOpen();
  if (!scene.boxOpen) scene.places = game_->OpenMapPlaces();
  if (pointerInside_) scene.pointer = std::pair{pointerX_, pointerY_};
  return scene;
}

// What a pad press gives, done as the keyboard's and the mouse's are.
void PageLoop::Apply(const std::vector<PadAction>& actions) {
  for (const PadAction& a : actions) {
    switch (a.kind) {
      case PadAction::Kind::Fullscreen:
        TogglePageFullscreen();
        break;
      case PadAction::Kind::BoxOk:
        box_.Confirm();
        break;
      case PadAction::Kind::Key:
        game_->KeyDown(a.key);
        break;
      case PadAction::Kind::PointerTo:
        // The page cannot move the player's pointer: the game hears the move, the hand shows
        // where the pad points once the pointer comes over the canvas.
        pointerInside_ = true;
        pointerX_ = a.x;
        pointerY_ = a.y;
        game_->MouseMove(a.x, a.y);
        break;
      case PadAction::Kind::Click:
        game_->MousePress(a.x, a.y, true);
        game_->MouseRelease(a.x, a.y, true);
        break;
    }
    dirty_ = true;
  }
}

void PageLoop::Repaint() {
  const SceneView view = canvas_.View();
  const int w = view.width, h = view.height;
  const auto order = game_->Scene();
  dirty_ = false;
  std::vector<Area> parts;
  if (exposed_ || fb_.width != view.PixelWidth() || fb_.height != view.PixelHeight()) {
    if (fb_.width != view.PixelWidth() || fb_.height != view.PixelHeight())
      fb_.Resize(view.PixelWidth(), view.PixelHeight());
    parts = {Area{0, 0, w, h}};
  } else {
    parts = drawn_.Changes(order, w, h);
    if (parts.empty()) return;
  }
  exposed_ = false;
  for (Area& a : parts) {
    a = view.Scaled(a);
    game_->Paint(fb_, a, view.scale);
  }
  drawn_.Take(order, w, h);
  canvas_.Show(fb_, parts);
  ++composed_;
  lastShownMs_ = PageClockMs();
  if (firstShownMs_ < 0) {
    firstShownMs_ = lastShownMs_;
    PageReady();
  }
}

// The Record control: a session from now on, in the desktop's format; stopped, it is the
// player's download, kladivo.session, that any desktop's kladivo --play or kladivo-replay plays.
void PageLoop::ToggleRecording() {
  if (!recorder_) {
    // A session starts with the game, as the desktop's kladivo --record does: the game starts
    // afresh on the map, and everything from its FormCreate on is in the session.
    StartGame();
    session_.str("");
    session_.clear();
    recorder_ = std::make_unique<SessionRecorder>(*game_, session_);
    ShowRecording(true);
    return;
  }
  // The frame on the page is the one the session ends on.
  Repaint();
  recorder_->End();
  recorder_.reset();
  ShowRecording(false);
  OfferDownload("kladivo.session", session_.str());
}

// The figures a test or the benchmark reads: the game's clock, the view, frames and each timer's ticks.
void PageLoop::Publish() {
  const SceneView v = canvas_.View();
  std::string j = "{\"now\":" + std::to_string(Now()) + ",\"scale\":" + std::to_string(v.scale) +
                  ",\"left\":" + std::to_string(v.left) + ",\"top\":" + std::to_string(v.top) +
                  ",\"width\":" + std::to_string(v.PixelWidth()) + ",\"height\":" + std::to_string(v.PixelHeight()) +
                  ",\"composed\":" + std::to_string(composed_) + ",\"passes\":" + std::to_string(passes_) +
                  ",\"firstShownMs\":" + std::to_string(firstShownMs_) +
                  ",\"boxOpen\":" + (box_.IsOpen() ? "true" : "false") +
                  ",\"recording\":" + (recorder_ ? "true" : "false") + ",\"timers\":{";
  bool first = true;
  for (const TimerFigures& t : game_->TimerStatistics()) {
    j += (first ? "\"" : ",\"") + t.name + "\":{\"ticks\":" + std::to_string(t.ticks) +
         ",\"missed\":" + std::to_string(t.missed) + "}";
    first = false;
  }
  PublishFigures(j + "}}");
}

}  // namespace kl
