// Wiring events to handlers; every handler runs inside the error guard.
#include "app/game.h"

#include "app/form_create.h"
#include "combat/enemy_patrol.h"
#include "combat/falling_hammer.h"
#include "combat/shooting.h"
#include "form/form.h"
#include "form/layout.h"
#include "form/map_hot_areas.h"
#include "level/map_choice.h"
#include "player/jump.h"
#include "player/keyboard.h"
#include "player/step_off_wall.h"
#include "player/trampoline_bounce.h"
#include "toolkit/error.h"

namespace kl {

// Only builds the form and hooks up its timers; FormCreate waits for Create. The reporter is kept
// as a reference, so it must outlive the game.
Game::Game(AudioOutput& audio, const FileSource& files, ErrorReporter& reporter, TextRenderer* text)
    : form_(std::make_unique<TForm1>(audio, files)), reporter_(reporter), painter_(text) {
  Wire();
}

// Defined here, where form.h makes TForm1 complete: the header only declares it, and unique_ptr
// needs the whole type to delete it.
Game::~Game() = default;

WindowDesign Game::DesignedWindow() {
  return {kFormCaption, kFormLeft, kFormTop, kFormWidth, kFormHeight, kButtonFace};
}

void Game::FixSeed(uint32_t seed) { form_->fixedSeed = seed; }

std::optional<int64_t> Game::NextDue() const { return form_->timers.NextDue(); }

std::optional<int64_t> Game::NextWake(int64_t slackMs) const { return form_->timers.NextWake(slackMs); }

int64_t Game::Now() const { return form_->timers.Now(); }

std::vector<TimerFigures> Game::TimerStatistics() const {
  std::vector<TimerFigures> out;
  for (const Timer* t : form_->timers.Timers()) out.push_back({t->Name(), t->Ticks(), t->MissedPeriods()});
  return out;
}

std::vector<SceneItem> Game::Scene() {
  painter_.Measure(form_->Label1);
  return form_->DrawingOrder();
}

uint32_t Game::OuterSizeRequests() const { return form_->window.OuterSizeSets; }

// The one place where an error becomes the player's report. A programming error (any other
// exception) is not dressed as one: it goes on up and ends the program.
void Game::Guard(const std::function<void()>& handler) {
  if (const std::optional<GameError> e = Attempt(handler)) reporter_.Report(e->what(), Now());
}

// The hooks keep this and a reference to the form. Both stay good because the form lives on the
// heap as long as the game, and a Game cannot be copied.
void Game::Wire() {
  TForm1& f = *form_;
  f.SkokTimer.OnTimer = [this, &f] { Guard([&f] { SkokTimerTimer(f); }); };
  f.KladivoTimer.OnTimer = [this, &f] { Guard([&f] { KladivoTimerTimer(f); }); };
  f.TrampolinaTimer.OnTimer = [this, &f] { Guard([&f] { TrampolinaTimerTimer(f); }); };
  f.zoskok.OnTimer = [this, &f] { Guard([&f] { zoskokTimer(f); }); };
  f.EnemyTimer.OnTimer = [this, &f] { Guard([&f] { EnemyTimerTimer(f); }); };
  f.StrelaTimer.OnTimer = [this, &f] { Guard([&f] { StrelaTimerTimer(f); }); };
}

void Game::Listen(GameListener* listener) {
  TForm1& f = *form_;
  // The old listener's hooks come off before new ones are saved. Otherwise clockSeed_ would hold
  // the wrapper that itself calls clockSeed_, and the next seed would recurse without end.
  if (listener_) {
    f.clockSeed = clockSeed_;
    f.timers.onTick = nullptr;
    reporter_.onReport = onReport_;
    reporter_.onBoxClosed = onBoxClosed_;
  }
  listener_ = listener;
  if (!listener_) return;
  // A box already open when listening starts counts as told, so this listener hears of its closing
  // but not of its opening.
  boxTold_ = reporter_.BoxOpen();
  // The seeds a level set-up takes from the clock.
  clockSeed_ = f.clockSeed;
  f.clockSeed = [this] {
    const uint32_t seed = clockSeed_ ? clockSeed_() : 0;
    listener_->SeedDrawn(seed);
    return seed;
  };
  f.timers.onTick = [this](const Timer& t) { listener_->TickDelivered(t.Name()); };
  onReport_ = reporter_.onReport;
  reporter_.onReport = [this](const std::string& shown, int64_t now) {
    // Further reports while the same box is open pass on to the earlier hook without a second
    // BoxOpened.
    if (reporter_.BoxOpen() && !boxTold_) {
      boxTold_ = true;
      listener_->BoxOpened();
    }
    if (onReport_) onReport_(shown, now);
  };
  onBoxClosed_ = reporter_.onBoxClosed;
  // The flag is cleared first, so the next box is announced again. Settled comes last, after the
  // earlier hook has done its work.
  reporter_.onBoxClosed = [this](int64_t now) {
    boxTold_ = false;
    listener_->BoxClosed(now);
    if (onBoxClosed_) onBoxClosed_(now);
    listener_->Settled();
  };
}

void Game::Create() {
  Guard([this] { FormCreate(*form_); });
}

void Game::KeyDown(uint16_t virtualKey) {
  if (listener_) listener_->KeyGiven(virtualKey);
  // The listener has already heard the key, and Settle follows even when the key is dropped here,
  // so each KeyGiven is matched by a Settled.
  if (!reporter_.BoxOpen() && form_->window.Enabled) Guard([this, virtualKey] { FormKeyDown(*form_, virtualKey); });
  Settle();
}

void Game::MouseMove(int32_t x, int32_t y) {
  if (listener_) listener_->MouseMoveGiven(x, y);
  if (!reporter_.BoxOpen() && form_->window.Enabled) {
    // The router answers with an index into this list, so the same list must be used to look the
    // sprite up.
    auto order = form_->DrawingOrder();
    auto e = mouse_.Move(order, x, y);
    if (e && order[e->item].sprite == &form_->map) {
      Guard([this, e] { mapMouseMove(*form_, e->x, e->y); });
    }
  }
  Settle();
}

void Game::MousePress(int32_t x, int32_t y, bool left) {
  if (listener_) listener_->MousePressGiven(x, y, left);
  if (!reporter_.BoxOpen() && form_->window.Enabled) mouse_.Press(form_->DrawingOrder(), x, y, left);
  Settle();
}

void Game::MouseRelease(int32_t x, int32_t y, bool left) {
  if (listener_) listener_->MouseReleaseGiven(x, y, left);
  if (!reporter_.BoxOpen() && form_->window.Enabled) {
    auto order = form_->DrawingOrder();
    auto clicked = mouse_.Release(order, x, y, left);
    // Only a release that the router counts as a click on the map runs the handler, which gets no
    // coordinates.
    if (clicked && order[*clicked].sprite == &form_->map) {
      Guard([this] { mapClick(*form_); });
    }
  }
  Settle();
}

void Game::Click(int32_t x, int32_t y) {
  MousePress(x, y, true);
  MouseRelease(x, y, true);
}

void Game::RunTimersUntil(int64_t t) {
  while (form_->timers.DeliverOne(t)) {}
  // Moves the clock over the quiet stretch after the last tick, and never backwards.
  if (form_->timers.Now() < t) form_->timers.SetNow(t);
  Settle();
}

void Game::RunDueTimers(int64_t now) {
  // Each timer ticks at most once per call: a period missed while the loop was busy is skipped.
  for (size_t guard = 0; guard < form_->timers.Timers().size() && form_->timers.ServeOne(now); ++guard) {}
  if (form_->timers.Now() < now) form_->timers.SetNow(now);
  Settle();
}

Cursor Game::CursorAt(int32_t x, int32_t y) {
  auto order = form_->DrawingOrder();
  // A captured item wins over whatever lies under the pointer, so its cursor stays during a drag.
  // An item without a sprite gets the default.
  auto hit = mouse_.Captured() ? mouse_.Captured() : MouseRouter::TopmostAt(order, x, y);
  if (hit && order[*hit].sprite) return order[*hit].sprite->cursor;
  return Cursor::crDefault;
}

std::vector<MapPlace> Game::OpenMapPlaces() const {
  std::vector<MapPlace> places;
  if (!form_->map.Visible) return places;
  for (const HotArea& a : kHotAreas) {
    if (LevelOpenAt(form_->state, a.level) == 0) continue;
    // The middle is rounded by integer division: an area from 10 to 15 gives 12.
    places.push_back({a.level, (a.xFrom + a.xTo) / 2, (a.yFrom + a.yTo) / 2, a.xFrom, a.xTo, a.yFrom, a.yTo});
  }
  return places;
}

void Game::Paint(Framebuffer& fb, Area area, int scale) {
  // Measured before the drawing order is taken, as in Scene, so the label is laid out for its
  // present caption.
  painter_.Measure(form_->Label1);
  painter_.Paint(fb, kButtonFace, form_->DrawingOrder(), area, scale);
}

}  // namespace kl
