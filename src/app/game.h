// The game as the event loop sees it: the form, its handlers wired to their events, and the
// guard that turns every error of a handler into a report while the game goes on.
#pragma once

#include <cstdint>
#include <functional>

#include "form/form.h"
#include "toolkit/error_report.h"
#include "toolkit/mouse_routing.h"
#include "toolkit/painting.h"

namespace kl {

class Game {
 public:
  Game(AudioOutput& audio, ErrorReporter& reporter, TextRenderer* text);

  TForm1 form;

  // Creates the window's content: runs FormCreate at time 0.
  void Create();

  // Input from the window. Ignored while an error box is open.
  void KeyDown(uint16_t virtualKey);
  void MouseMove(int32_t x, int32_t y);
  void MousePress(int32_t x, int32_t y, bool left);
  void MouseRelease(int32_t x, int32_t y, bool left);
  // A click with no movement of its own: press and release at one point.
  void Click(int32_t x, int32_t y);

  // Delivers every tick due up to and including `t`, each at its exact due time.
  void RunTimersUntil(int64_t t);
  // Delivers the ticks due by `now` on the real clock; periods missed meanwhile are not made up.
  void RunDueTimers(int64_t now);
  std::optional<int64_t> NextDue() const { return form.timers.NextDue(); }
  int64_t Now() const { return form.timers.Now(); }

  // The pointer's shape over a client point (the map's Cursor over the map, else the default).
  Cursor CursorAt(int32_t x, int32_t y);
  // The label's size for its caption (what it covers for the mouse and in the frame).
  void MeasureLabel();
  void Paint(Framebuffer& fb);
  // Composes only the part `area` of the frame; the label must be measured already.
  void Paint(Framebuffer& fb, Area area);

  ErrorReporter& reporter() { return reporter_; }

 private:
  void Guard(const std::function<void()>& handler);
  void Wire();

  ErrorReporter& reporter_;
  Painter painter_;
  MouseRouter mouse_;
};

}  // namespace kl
