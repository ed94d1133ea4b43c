// The game as a platform sees it, its one front door: input in, the scene to draw out, the
// outer-size requests, the seed, the timers' figures. The form and its handlers stay behind it;
// every error of a handler becomes a report while the game goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/audio_output.h"
#include "toolkit/error_report.h"
#include "toolkit/file_source.h"
#include "toolkit/mouse_routing.h"
#include "toolkit/painting.h"

namespace kl {

struct TForm1;

// The window the game was made for: its caption and its outer frame on the screen.
struct WindowDesign {
  const char* caption;
  int32_t left, top, width, height;
  uint32_t colour;  // the window's own, where the scene does not cover it
};

// A level's place on the map: the point a click chooses it at, inside the area it answers in.
struct MapPlace {
  int32_t level;
  int32_t x, y;  // the area's middle
  int32_t xFrom, xTo, yFrom, yTo;
};

// One timer's figures since start: ticks delivered and periods lost while the loop was busy.
struct TimerFigures {
  std::string name;
  uint64_t ticks = 0;
  double missed = 0;
};

// What the game was given and what it met, told as it happens: the one door a recording (or any
// other observer) listens at, whatever platform drives the game.
class GameListener {
 public:
  virtual ~GameListener() = default;
  // Input as it is given to the game, before it runs (also while a box is open: the game drops it).
  virtual void KeyGiven(uint16_t virtualKey) = 0;
  virtual void MouseMoveGiven(int32_t x, int32_t y) = 0;
  virtual void MousePressGiven(int32_t x, int32_t y, bool left) = 0;
  virtual void MouseReleaseGiven(int32_t x, int32_t y, bool left) = 0;
  // A timer's tick, as it is delivered.
  virtual void TickDelivered(const std::string& timer) = 0;
  // A level set-up took `seed` from the clock (inside the handler that is running).
  virtual void SeedDrawn(uint32_t seed) = 0;
  // An error box opened; the player closed it at `now`.
  virtual void BoxOpened() = 0;
  virtual void BoxClosed(int64_t now) = 0;
  // What was given has run to its end: the input, the ticks due, the box's closing.
  virtual void Settled() = 0;
};

class Game {
 public:
  // The sounds play through `audio`; the pictures and sounds are read from `files`; the label's
  // text is set by `text` (none: no text).
  Game(AudioOutput& audio, const FileSource& files, ErrorReporter& reporter, TextRenderer* text);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  static WindowDesign DesignedWindow();

  // Every level set-up seeds the placement with `seed` instead of the clock (scripted runs).
  void FixSeed(uint32_t seed);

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
  // Delivers the ticks due by `now` on the real clock, each at its own due time unless a period
  // or more late (TimerQueue::ServeOne); periods missed meanwhile are not made up.
  void RunDueTimers(int64_t now);
  std::optional<int64_t> NextDue() const;
  // When to wake to serve the next ticks, each at most `slackMs` late (TimerQueue::NextWake).
  std::optional<int64_t> NextWake(int64_t slackMs) const;
  int64_t Now() const;
  std::vector<TimerFigures> TimerStatistics() const;

  // The scene to draw: the sprites and the label (measured for its caption), back to front.
  std::vector<SceneItem> Scene();
  // How many times the rules have set the window's outer size; the window follows each new one,
  // also one that sets the size it had before the player dragged the frame.
  uint32_t OuterSizeRequests() const;
  // The pointer's shape over a client point (the map's Cursor over the map, else the default).
  Cursor CursorAt(int32_t x, int32_t y);
  // The places of the levels still open, in level order, while the map shows; none otherwise
  // (a level in play, the end picture). Where a controller's pointer may go on the map.
  std::vector<MapPlace> OpenMapPlaces() const;
  // Composes the part `area` of a frame that shows the scene `scale` times enlarged (`area` in
  // the frame's pixels; the label's text in type that many times larger).
  void Paint(Framebuffer& fb, Area area, int scale = 1);

  ErrorReporter& reporter() { return reporter_; }

  // From now on tells `listener` what the game is given and meets; null stops telling. One
  // listener at a time; it must outlive its listening.
  void Listen(GameListener* listener);

 private:
  friend struct GameProbe;  // app/game_probe.h: the form, for tests and the replay harness
  void Guard(const std::function<void()>& handler);
  void Wire();

  void Settle() {
    if (listener_) listener_->Settled();
  }

  std::unique_ptr<TForm1> form_;
  ErrorReporter& reporter_;
  Painter painter_;
  MouseRouter mouse_;
  GameListener* listener_ = nullptr;
  bool boxTold_ = false;  // the listener knows the box that is open
  // The hooks the game's parts had before a listener took them over, given back when it stops.
  std::function<uint32_t()> clockSeed_;
  std::function<void(const std::string&, int64_t)> onReport_;
  std::function<void(int64_t)> onBoxClosed_;
};

}  // namespace kl
