// Wiring events to handlers; every handler runs inside the error guard.
#include "app/game.h"

#include <new>
#include <stdexcept>

#include "app/form_create.h"
#include "combat/enemy_patrol.h"
#include "combat/falling_hammer.h"
#include "combat/shooting.h"
#include "form/common_files.h"
#include "form/layout.h"
#include "level/map_choice.h"
#include "player/jump.h"
#include "player/keyboard.h"
#include "player/step_off_wall.h"
#include "player/trampoline_bounce.h"
#include "toolkit/error.h"

namespace kl {

Game::Game(AudioOutput& audio, ErrorReporter& reporter, TextRenderer* text)
    : form(audio), reporter_(reporter), painter_(text) {
  Wire();
}

void Game::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    reporter_.Report(kOutOfMemory, Now());
  } catch (const std::length_error&) {
    reporter_.Report(kOutOfMemory, Now());
  } catch (const std::exception& e) {
    reporter_.Report(e.what(), Now());
  }
}

void Game::Wire() {
  TForm1& f = form;
  f.SkokTimer.OnTimer = [this, &f] { Guard([&f] { SkokTimerTimer(f); }); };
  f.KladivoTimer.OnTimer = [this, &f] { Guard([&f] { KladivoTimerTimer(f); }); };
  f.TrampolinaTimer.OnTimer = [this, &f] { Guard([&f] { TrampolinaTimerTimer(f); }); };
  f.zoskok.OnTimer = [this, &f] { Guard([&f] { zoskokTimer(f); }); };
  f.EnemyTimer.OnTimer = [this, &f] { Guard([&f] { EnemyTimerTimer(f); }); };
  f.StrelaTimer.OnTimer = [this, &f] { Guard([&f] { StrelaTimerTimer(f); }); };
}

void Game::Create() {
  Guard([this] { FormCreate(form); });
}

void Game::KeyDown(uint16_t virtualKey) {
  if (reporter_.BoxOpen() || !form.window.Enabled) return;
  Guard([this, virtualKey] { FormKeyDown(form, virtualKey); });
}

void Game::MouseMove(int32_t x, int32_t y) {
  if (reporter_.BoxOpen() || !form.window.Enabled) return;
  auto order = form.DrawingOrder();
  auto e = mouse_.Move(order, x, y);
  if (e && order[e->item].sprite == &form.map) {
    Guard([this, e] { mapMouseMove(form, e->x, e->y); });
  }
}

void Game::MousePress(int32_t x, int32_t y, bool left) {
  if (reporter_.BoxOpen() || !form.window.Enabled) return;
  mouse_.Press(form.DrawingOrder(), x, y, left);
}

void Game::MouseRelease(int32_t x, int32_t y, bool left) {
  if (reporter_.BoxOpen() || !form.window.Enabled) return;
  auto order = form.DrawingOrder();
  auto clicked = mouse_.Release(order, x, y, left);
  if (clicked && order[*clicked].sprite == &form.map) {
    Guard([this] { mapClick(form); });
  }
}

void Game::Click(int32_t x, int32_t y) {
  MousePress(x, y, true);
  MouseRelease(x, y, true);
}

void Game::RunTimersUntil(int64_t t) {
  while (form.timers.DeliverOne(t)) {}
  if (form.timers.Now() < t) form.timers.SetNow(t);
}

void Game::RunDueTimers(int64_t now) {
  if (form.timers.Now() < now) form.timers.SetNow(now);
  // Each timer ticks at most once per call: a period missed while the loop was busy is skipped.
  for (size_t guard = 0; guard < form.timers.Timers().size() && form.timers.DeliverOne(now); ++guard) {}
}

Cursor Game::CursorAt(int32_t x, int32_t y) {
  auto order = form.DrawingOrder();
  auto hit = mouse_.Captured() ? mouse_.Captured() : MouseRouter::TopmostAt(order, x, y);
  if (hit && order[*hit].sprite) return order[*hit].sprite->cursor;
  return Cursor::crDefault;
}

void Game::MeasureLabel() { painter_.Measure(form.Label1); }

void Game::Paint(Framebuffer& fb) {
  MeasureLabel();
  painter_.Paint(fb, kButtonFace, form.DrawingOrder());
}

void Game::Paint(Framebuffer& fb, Area area) { painter_.Paint(fb, kButtonFace, form.DrawingOrder(), area); }

}  // namespace kl
