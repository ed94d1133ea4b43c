// A game controller as one more way to give the game its keys and clicks. In play a press is a
// key-down (Left and Right repeat while held, at the desktop's key-repeat pace); on the map the
// pointer walks from one open level's place to the next and the south button clicks there; on an
// error box the south button is OK; Start is the window's fullscreen switch. Presses are edges
// only and never come faster than the repeat rate, whatever a device reports. No SDL: the
// platform hands in what each controller did, with the time, and gives the game what comes out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "app/game.h"  // MapPlace

namespace kl {

// The controller's buttons the game uses, named by where they sit on the pad.
enum class PadButton : uint8_t { South, West, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Other };
enum class PadAxis : uint8_t { LeftX, LeftY, TriggerRight, Other };
// A push of the D-pad or the stick.
enum class PadWay : uint8_t { Left, Right, Up, Down };

// The desktop's key repeat: the first repeat `delayMs` after the press, then `count` repeats
// every `spanMs` (X11 says "every 40 ms": 1 in 40; Wayland "25 a second": 25 in 1000); a count
// of 0 repeats nothing. Where the desktop does not say: 500 ms, then 30 a second.
struct KeyRepeat {
  int64_t delayMs = 500;
  int64_t count = 30;
  int64_t spanMs = 1000;
  bool operator==(const KeyRepeat& o) const { return delayMs == o.delayMs && count == o.count && spanMs == o.spanMs; }
};

// What the platform does for the game on the pad's behalf.
struct PadAction {
  enum class Kind : uint8_t {
    Key,         // a key-down of `key`, as the keyboard gives it
    PointerTo,   // the mouse moves to `x`, `y` (scene pixels)
    Click,       // a left click at `x`, `y`
    BoxOk,       // the error box's OK
    Fullscreen,  // the window's fullscreen switch (F11's work)
  };
  Kind kind;
  uint16_t key = 0;
  int32_t x = 0, y = 0;
  bool operator==(const PadAction& o) const { return kind == o.kind && key == o.key && x == o.x && y == o.y; }
};

// What the pad acts on at the moment of a press: the error box, else the map's open places
// (while the map shows), else the level in play; and where the pointer is, if over the scene.
struct PadScene {
  bool boxOpen = false;
  std::vector<MapPlace> places;
  std::optional<std::pair<int32_t, int32_t>> pointer;
};

class PadInput {
 public:
  // A stick counts as pushed past this much of its travel and as back once under the lower
  // figure, so that a stick resting near the edge does not chatter; the trigger likewise.
  static constexpr int32_t kStickOn = 16000, kStickOff = 10000;
  static constexpr int32_t kTriggerOn = 16000, kTriggerOff = 8000;

  explicit PadInput(KeyRepeat repeat = {});

  // Devices are numbered by the platform; a device that was never added is ignored.
  void Added(int32_t device);
  // Whatever it held is let go at `now`: nothing it pressed goes on repeating.
  void Removed(int32_t device, int64_t now);
  size_t Devices() const { return devices_.size(); }

  std::vector<PadAction> Button(int32_t device, PadButton b, bool down, int64_t now, const PadScene& scene);
  std::vector<PadAction> Axis(int32_t device, PadAxis a, int32_t value, int64_t now, const PadScene& scene);
  // The repeat due by `now`, if any: at most one a call, a late one at once and the ones missed
  // meanwhile skipped. It stops once the level is left for the map or a box opens.
  std::vector<PadAction> Due(int64_t now, const PadScene& scene);
  std::optional<int64_t> NextDue() const;

 private:
  // What a device's buttons and sticks come to.
  // The first four are the ways, in PadWay's order.
  enum Control : uint8_t { kLeft, kRight, kUp, kDown, kSouth, kShot, kStart, kControls };
  struct Device {
    bool dpad[4] = {};   // left, right, up, down
    bool stick[4] = {};  // the same, from the left stick past its dead zone
    bool south = false, west = false, trigger = false, start = false;
    bool held[kControls] = {};
    uint64_t pressedAt[kControls] = {};  // the order of presses, for handing the repeat on
  };
  struct Repeat {
    int32_t device;
    Control control;
    int64_t from;   // when the first repeat fell due
    int64_t count;  // repeats already sent or skipped
  };

  std::vector<PadAction> Changed(int32_t device, int64_t now, const PadScene& scene);
  void Press(int32_t device, Control c, int64_t now, const PadScene& scene, std::vector<PadAction>& out);
  void Release(int32_t device, Control c, int64_t now);
  void KeyDown(uint16_t key, int64_t now, std::vector<PadAction>& out);
  void HandRepeatOn(int64_t now);
  int64_t RepeatAt(const Repeat& r, int64_t n) const { return r.from + n * repeat_.spanMs / repeat_.count; }
  bool Repeats() const { return repeat_.count > 0; }
  int64_t MinimumGapMs() const;

  KeyRepeat repeat_;
  std::map<int32_t, Device> devices_;
  std::optional<Repeat> repeating_;
  std::map<uint16_t, int64_t> lastKeyAt_;  // each key's last key-down from any pad
  uint64_t presses_ = 0;
};

// Where the map's pointer goes for a push `way` from `pointer`: the
// nearest open place that way along the push's axis, the nearer across it between two; from a
// point on no place with none that way, the nearest place of all; none when the map has no place.
std::optional<MapPlace> NextMapPlace(const std::vector<MapPlace>& places,
                                     const std::optional<std::pair<int32_t, int32_t>>& pointer, PadWay way);

}  // namespace kl
