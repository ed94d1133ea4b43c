// The controller as keys and clicks, on a virtual clock: which press gives which key, the stick's
// dead zone, the repeat's pace counted in milliseconds, the map's pointer, the error box, devices
// coming and going, and input that makes no sense.
#include "platform/common/pad_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "form/map_hot_areas.h"
#include "toolkit/virtual_keys.h"

namespace kl {
namespace {

using Kind = PadAction::Kind;

PadAction Key(uint16_t k) { return {Kind::Key, k}; }
PadAction To(int32_t x, int32_t y) { return {Kind::PointerTo, 0, x, y}; }

std::string Describe(const std::vector<PadAction>& actions) {
  std::string s;
  for (const PadAction& a : actions) {
    s += "[" + std::to_string(static_cast<int>(a.kind)) + " " + std::to_string(a.key) + " " + std::to_string(a.x) +
         "," + std::to_string(a.y) + "]";
  }
  return s;
}

// Every open place of a fresh game's map, as the game gives them.
std::vector<MapPlace> AllPlaces() {
  std::vector<MapPlace> places;
  for (const HotArea& a : kHotAreas)
    places.push_back({a.level, (a.xFrom + a.xTo) / 2, (a.yFrom + a.yTo) / 2, a.xFrom, a.xTo, a.yFrom, a.yTo});
  return places;
}

// One pad (device 1) on a virtual clock; the loop asks for repeats every millisecond.
struct Pad {
  PadInput input;
  PadScene scene;
  int64_t now = 0;
  std::vector<std::pair<int64_t, uint16_t>> keys;  // every key-down with its time

  explicit Pad(KeyRepeat r = {}) : input(r) { input.Added(1); }
  std::vector<PadAction> Take(std::vector<PadAction> a) {
    for (const PadAction& x : a)
      if (x.kind == Kind::Key) keys.emplace_back(now, x.key);
    return a;
  }
  std::vector<PadAction> Press(PadButton b, int32_t device = 1) {
    return Take(input.Button(device, b, true, now, scene));
  }
  std::vector<PadAction> Let(PadButton b, int32_t device = 1) {
    return Take(input.Button(device, b, false, now, scene));
  }
  std::vector<PadAction> Tilt(PadAxis a, int32_t v, int32_t device = 1) {
    return Take(input.Axis(device, a, v, now, scene));
  }
  // The loop's passes up to `t`, one a millisecond.
  void RunUntil(int64_t t) {
    for (; now < t;) {
      ++now;
      Take(input.Due(now, scene));
    }
  }
  std::vector<int64_t> TimesOf(uint16_t key) const {
    std::vector<int64_t> t;
    for (auto [at, k] : keys)
      if (k == key) t.push_back(at);
    return t;
  }
};

TEST(PadInput, EachPressInPlayIsTheKeyboardsKeyAndItsReleaseNothing) {
  struct Case {
    PadButton button;
    std::vector<PadAction> press;
  };
  for (const Case& c : {Case{PadButton::South, {Key(kKeyUp)}}, Case{PadButton::DpadUp, {Key(kKeyUp)}},
                        Case{PadButton::West, {Key(kKeySpace)}}, Case{PadButton::DpadLeft, {Key(kKeyLeft)}},
                        Case{PadButton::DpadRight, {Key(kKeyRight)}}, Case{PadButton::DpadDown, {}},
                        Case{PadButton::Start, {{Kind::Fullscreen}}}, Case{PadButton::Other, {}}}) {
    Pad pad;
    pad.now = 1000;
    const std::vector<PadAction> got = pad.Press(c.button);
    EXPECT_EQ(got, c.press) << static_cast<int>(c.button) << ": " << Describe(got);
    EXPECT_EQ(pad.Press(c.button), std::vector<PadAction>{}) << "pressed again while held: no edge";
    pad.now = 1010;
    EXPECT_EQ(pad.Let(c.button), std::vector<PadAction>{});
  }
}

// Axis values in turn, 50 ms apart, and the keys they give.
TEST(PadInput, SticksAndTheTriggerCountOnlyPastTheirDeadZoneWithHysteresis) {
  struct Case {
    const char* what;
    PadAxis axis;
    std::vector<int32_t> values;
    std::vector<uint16_t> keys;
  };
  const Case cases[] = {
      {"inside the dead zone", PadAxis::LeftX, {2000, -9000, 15999, -15999, 0}, {}},
      {"right past it, back, right again", PadAxis::LeftX, {16001, 0, 20000}, {kKeyRight, kKeyRight}},
      {"resting near the edge does not chatter",
       PadAxis::LeftX,
       {16500, 15000, 16500, 11000, 17000, 10001},
       {kKeyRight}},
      {"back under the lower figure lets go", PadAxis::LeftX, {16500, 9999, 16500}, {kKeyRight, kKeyRight}},
      {"left", PadAxis::LeftX, {-30000, -12000, -32768}, {kKeyLeft}},
      {"straight from left to right", PadAxis::LeftX, {-32768, 32767}, {kKeyLeft, kKeyRight}},
      {"up is the jump", PadAxis::LeftY, {-20000, -11000, 0, -32768}, {kKeyUp, kKeyUp}},
      {"down gives nothing", PadAxis::LeftY, {32767, 0}, {}},
      {"the trigger shoots", PadAxis::TriggerRight, {10000, 16001, 9000, 16001, 7999, 32767}, {kKeySpace, kKeySpace}},
      {"another axis is no key", PadAxis::Other, {32767, -32768, 32767}, {}},
  };
  for (const Case& c : cases) {
    Pad pad(KeyRepeat{500, 0, 1000});  // no repeats: only the presses
    for (int32_t v : c.values) {
      pad.Tilt(c.axis, v);
      pad.RunUntil(pad.now + 50);
    }
    std::vector<uint16_t> got;
    for (auto [at, k] : pad.keys) got.push_back(k);
    EXPECT_EQ(got, c.keys) << c.what;
  }
}

TEST(PadInput, HeldLeftOrRightRepeatsAtTheDesktopsDelayAndRate) {
  struct Case {
    const char* what;
    KeyRepeat repeat;
    PadButton button;
    uint16_t key;
    int64_t holdMs;
    std::vector<int64_t> times;  // of the key-downs, from the press at 100
  };
  const Case cases[] = {
      {"the usual 500 ms and 30 a second",
       {},
       PadButton::DpadRight,
       kKeyRight,
       700,
       {100, 600, 633, 666, 700, 733, 766, 800}},
      {"X11 under Xvfb: 660 ms and every 40",
       {660, 1, 40},
       PadButton::DpadLeft,
       kKeyLeft,
       800,
       {100, 760, 800, 840, 880}},
      {"released before the delay: one step", {}, PadButton::DpadRight, kKeyRight, 499, {100}},
      {"no repeat on the desktop", {500, 0, 1000}, PadButton::DpadRight, kKeyRight, 2000, {100}},
      {"the jump does not repeat", {}, PadButton::South, kKeyUp, 2000, {100}},
      {"nor the shot", {}, PadButton::West, kKeySpace, 2000, {100}},
  };
  for (const Case& c : cases) {
    Pad pad(c.repeat);
    pad.now = 100;
    pad.Press(c.button);
    pad.RunUntil(100 + c.holdMs);
    pad.Let(c.button);
    pad.RunUntil(5000);
    EXPECT_EQ(pad.TimesOf(c.key), c.times) << c.what;
    EXPECT_FALSE(pad.input.NextDue()) << c.what;
  }
}

TEST(PadInput, ARepeatTheLoopServedLateComesOnceAndThePaceKeepsItsBeat) {
  Pad pad;
  pad.Press(PadButton::DpadRight);
  EXPECT_EQ(pad.input.NextDue(), 500);
  pad.now = 700;  // a busy loop: six repeats' times gone by
  EXPECT_EQ(pad.Take(pad.input.Due(700, pad.scene)), std::vector<PadAction>{Key(kKeyRight)});
  EXPECT_EQ(pad.input.Due(700, pad.scene), std::vector<PadAction>{});
  EXPECT_EQ(pad.input.NextDue(), 733);
  pad.RunUntil(800);
  EXPECT_EQ(pad.TimesOf(kKeyRight), (std::vector<int64_t>{0, 700, 733, 766, 800}));
}

TEST(PadInput, TheStickAndTheDpadTogetherAreOneHold) {
  Pad pad;
  pad.Press(PadButton::DpadRight);
  pad.RunUntil(200);
  pad.Tilt(PadAxis::LeftX, 32767);  // no new press
  pad.RunUntil(300);
  pad.Let(PadButton::DpadRight);  // the stick still holds it
  pad.RunUntil(600);
  pad.Tilt(PadAxis::LeftX, 0);
  pad.RunUntil(1000);
  EXPECT_EQ(pad.TimesOf(kKeyRight), (std::vector<int64_t>{0, 500, 533, 566, 600}));
}

TEST(PadInput, JumpingAndShootingWhileWalkingKeepTheWalkGoing) {
  Pad pad;
  pad.Press(PadButton::DpadRight);
  pad.RunUntil(550);
  pad.Press(PadButton::South);
  pad.Tilt(PadAxis::TriggerRight, 32767);
  pad.RunUntil(600);
  pad.Let(PadButton::DpadRight);
  pad.RunUntil(1000);
  EXPECT_EQ(pad.TimesOf(kKeyRight), (std::vector<int64_t>{0, 500, 533, 566, 600}));
  EXPECT_EQ(pad.TimesOf(kKeyUp), (std::vector<int64_t>{550}));
  EXPECT_EQ(pad.TimesOf(kKeySpace), (std::vector<int64_t>{550}));
}

TEST(PadInput, TwoPadsBothPlayAndTheLatestHeldWayRepeats) {
  Pad pad;
  pad.input.Added(2);
  pad.Press(PadButton::DpadRight, 1);
  pad.RunUntil(600);  // 0, 500, 533, 566, 600
  pad.Press(PadButton::DpadLeft, 2);
  pad.RunUntil(1200);  // pad 2's left repeats from 1100; pad 1's right waits
  pad.Let(PadButton::DpadLeft, 2);
  pad.RunUntil(1800);  // pad 1's right again, after a fresh delay: 1700, 1733, 1766, 1800
  pad.Press(PadButton::South, 2);
  EXPECT_EQ(pad.TimesOf(kKeyRight), (std::vector<int64_t>{0, 500, 533, 566, 600, 1700, 1733, 1766, 1800}));
  EXPECT_EQ(pad.TimesOf(kKeyLeft), (std::vector<int64_t>{600, 1100, 1133, 1166, 1200}));
  EXPECT_EQ(pad.TimesOf(kKeyUp), (std::vector<int64_t>{1800}));
}

TEST(PadInput, APadPulledOutLeavesNothingHeld) {
  {
    Pad pad;
    pad.Press(PadButton::DpadRight);
    pad.RunUntil(550);
    pad.input.Removed(1, pad.now);
    EXPECT_FALSE(pad.input.NextDue());
    pad.RunUntil(2000);
    EXPECT_EQ(pad.TimesOf(kKeyRight), (std::vector<int64_t>{0, 500, 533}));
    // Its events after it went (a late one in the queue) are nobody's.
    EXPECT_EQ(pad.Press(PadButton::South), std::vector<PadAction>{});
    EXPECT_EQ(pad.input.Devices(), 0u);
  }
  {
    // Plugged in again: a fresh pad, nothing carried over from the one that went.
    Pad pad;
    pad.Press(PadButton::DpadLeft);
    pad.input.Removed(1, 10);
    pad.input.Added(1);
    pad.now = 40;
    EXPECT_EQ(pad.Press(PadButton::DpadLeft), std::vector<PadAction>{Key(kKeyLeft)});
  }
  {
    // The other pad's held way goes on, after a fresh delay.
    Pad pad;
    pad.input.Added(2);
    pad.Press(PadButton::DpadLeft, 2);
    pad.now = 100;
    pad.Press(PadButton::DpadRight, 1);
    pad.RunUntil(300);
    pad.input.Removed(1, 300);
    pad.RunUntil(900);
    EXPECT_EQ(pad.TimesOf(kKeyRight), (std::vector<int64_t>{100}));
    EXPECT_EQ(pad.TimesOf(kKeyLeft), (std::vector<int64_t>{0, 800, 833, 866, 900}));
  }
}

TEST(PadInput, NonsenseGetsNoKeyStorm) {
  // An axis jumping between its extremes every millisecond for a second, and every button
  // chattering as fast: presses are edges, and one key comes at most once a repeat period.
  Pad pad;
  for (int i = 0; i < 1000; ++i) {
    pad.Tilt(PadAxis::LeftX, i % 2 ? 32767 : -32768);
    pad.Tilt(PadAxis::LeftY, i % 2 ? 32767 : -32768);
    pad.Tilt(PadAxis::TriggerRight, i % 2 ? 32767 : 0);
    if (i % 2) {
      pad.Press(PadButton::West);
      pad.Press(PadButton::South);
    } else {
      pad.Let(PadButton::West);
      pad.Let(PadButton::South);
    }
    pad.RunUntil(pad.now + 1);
  }
  for (uint16_t key : {kKeyLeft, kKeyRight, kKeyUp, kKeySpace}) {
    const std::vector<int64_t> t = pad.TimesOf(key);
    EXPECT_LE(t.size(), 31u) << key;
    for (size_t i = 1; i < t.size(); ++i) EXPECT_GE(t[i] - t[i - 1], 33) << key;
  }
  // A hundred pads pressing at once: still one key-down.
  Pad many;
  for (int32_t d = 2; d <= 100; ++d) many.input.Added(d);
  for (int32_t d = 1; d <= 100; ++d) many.Press(PadButton::West, d);
  EXPECT_EQ(many.TimesOf(kKeySpace), (std::vector<int64_t>{0}));
  // A button held forever is one press.
  Pad held;
  held.Press(PadButton::West);
  held.RunUntil(60000);
  EXPECT_EQ(held.keys.size(), 1u);
}

TEST(PadInput, OnTheMapThePointerWalksBetweenOpenPlacesAndSouthClicksThere) {
  Pad pad;
  pad.scene.places = AllPlaces();
  auto walk = [&](PadButton b) {
    std::vector<PadAction> a = pad.Press(b);
    pad.Let(b);
    if (a.size() == 1 && a[0].kind == Kind::PointerTo) pad.scene.pointer = std::pair{a[0].x, a[0].y};
    return a;
  };
  // From off the window: the first open place. Then left to right: 1, 4, 3, 5, 2, and no further.
  EXPECT_EQ(walk(PadButton::DpadRight), std::vector<PadAction>{To(255, 200)});
  EXPECT_EQ(walk(PadButton::DpadRight), std::vector<PadAction>{To(330, 440)});
  EXPECT_EQ(walk(PadButton::DpadRight), std::vector<PadAction>{To(790, 410)});
  EXPECT_EQ(walk(PadButton::DpadRight), std::vector<PadAction>{To(960, 105)});
  EXPECT_EQ(walk(PadButton::DpadRight), std::vector<PadAction>{To(1055, 490)});
  EXPECT_EQ(walk(PadButton::DpadRight), std::vector<PadAction>{});
  // Up and down go by height: 2 (490) is the lowest; up goes 4 (440), 3, 1, 5.
  EXPECT_EQ(walk(PadButton::DpadUp), std::vector<PadAction>{To(330, 440)});
  EXPECT_EQ(walk(PadButton::DpadUp), std::vector<PadAction>{To(790, 410)});
  EXPECT_EQ(walk(PadButton::DpadDown), std::vector<PadAction>{To(330, 440)});
  EXPECT_EQ(walk(PadButton::DpadLeft), std::vector<PadAction>{To(255, 200)});
  // The stick walks the same way, one place a push.
  pad.Tilt(PadAxis::LeftX, 32767);
  pad.Tilt(PadAxis::LeftX, 30000);
  pad.RunUntil(2000);  // held long: no repeat on the map
  EXPECT_EQ(pad.keys.size(), 0u);
  pad.Tilt(PadAxis::LeftX, 0);
  // South clicks where the pointer is, after a move there.
  pad.scene.pointer = std::pair{240, 190};
  EXPECT_EQ(pad.Press(PadButton::South), (std::vector<PadAction>{To(240, 190), {Kind::Click, 0, 240, 190}}));
  pad.Let(PadButton::South);
  // Off every place it does not click: the pointer goes to a place first.
  pad.scene.pointer = std::pair{600, 300};
  EXPECT_EQ(pad.Press(PadButton::South), std::vector<PadAction>{To(790, 410)});
  pad.Let(PadButton::South);
  // The shot's button is Space, as the keyboard's Space on the map.
  EXPECT_EQ(pad.Press(PadButton::West), std::vector<PadAction>{Key(kKeySpace)});
}

TEST(PadInput, OnlyOpenPlacesAreVisited) {
  std::vector<MapPlace> places;
  for (const MapPlace& p : AllPlaces())
    if (p.level == 1 || p.level == 3) places.push_back(p);
  struct Case {
    std::optional<std::pair<int32_t, int32_t>> from;
    PadWay way;
    std::optional<int32_t> level;
  };
  for (const Case& c :
       {Case{std::nullopt, PadWay::Left, 1}, Case{std::pair{255, 200}, PadWay::Right, 3},
        Case{std::pair{790, 410}, PadWay::Right, std::nullopt}, Case{std::pair{790, 410}, PadWay::Up, 1},
        Case{std::pair{1150, 570}, PadWay::Right, 3} /* off the places: the nearest */,
        Case{std::pair{330, 440}, PadWay::Down, 1} /* on level 4, closed: the nearest */}) {
    const auto got = NextMapPlace(places, c.from, c.way);
    EXPECT_EQ(got ? std::optional<int32_t>(got->level) : std::nullopt, c.level) << static_cast<int>(c.way);
  }
  EXPECT_FALSE(NextMapPlace({}, std::pair{0, 0}, PadWay::Right));
}

TEST(PadInput, OnTheErrorBoxSouthIsOkAndNothingElseReachesTheGame) {
  Pad pad;
  pad.Press(PadButton::DpadRight);
  pad.RunUntil(520);  // walking, one repeat gone
  pad.scene.boxOpen = true;
  pad.RunUntil(2000);  // the repeat stops under the box
  EXPECT_EQ(pad.Press(PadButton::South), std::vector<PadAction>{{Kind::BoxOk}});
  EXPECT_EQ(pad.Press(PadButton::West), std::vector<PadAction>{});
  EXPECT_EQ(pad.Press(PadButton::DpadLeft), std::vector<PadAction>{});
  EXPECT_EQ(pad.Press(PadButton::Start), std::vector<PadAction>{{Kind::Fullscreen}});
  pad.scene.boxOpen = false;
  pad.RunUntil(3000);  // still held, but the box took the hold
  EXPECT_EQ(pad.TimesOf(kKeyRight), (std::vector<int64_t>{0, 500}));
  EXPECT_EQ(pad.TimesOf(kKeyLeft), std::vector<int64_t>{});
}

TEST(PadInput, TheMapShowingStopsTheWalkOfTheLevelJustEnded) {
  Pad pad;
  pad.Press(PadButton::DpadRight);
  pad.RunUntil(540);
  pad.scene.places = AllPlaces();
  pad.RunUntil(1000);
  EXPECT_EQ(pad.TimesOf(kKeyRight), (std::vector<int64_t>{0, 500, 533}));
  EXPECT_FALSE(pad.input.NextDue());
}

}  // namespace
}  // namespace kl
