// A game controller's buttons and sticks turned into the game's keys, pointer moves and clicks.
#include "platform/common/pad_input.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "toolkit/virtual_keys.h"

namespace kl {

namespace {

bool OnPlace(const MapPlace& p, const std::pair<int32_t, int32_t>& at) {
  return p.xFrom <= at.first && at.first <= p.xTo && p.yFrom <= at.second && at.second <= p.yTo;
}

// A stick's half-axis with hysteresis: `value` signed towards the push (positive = pushed).
bool Pushed(bool was, int32_t value, int32_t on, int32_t off) { return was ? value > off : value > on; }

}  // namespace

std::optional<MapPlace> NextMapPlace(const std::vector<MapPlace>& places,
                                     const std::optional<std::pair<int32_t, int32_t>>& pointer, PadWay way) {
  if (places.empty()) return std::nullopt;
  if (!pointer) return places.front();
  const auto [px, py] = *pointer;
  const bool across = way == PadWay::Up || way == PadWay::Down;
  const int sign = (way == PadWay::Right || way == PadWay::Down) ? 1 : -1;
  std::optional<MapPlace> best;
  int64_t bestAlong = 0, bestAcross = 0;
  for (const MapPlace& p : places) {
    const int64_t dx = int64_t{p.x} - px, dy = int64_t{p.y} - py;
    const int64_t along = (across ? dy : dx) * sign, side = std::llabs(across ? dx : dy);
    if (along <= 0) continue;
    if (!best || along < bestAlong || (along == bestAlong && side < bestAcross)) {
      best = p;
      bestAlong = along;
      bestAcross = side;
    }
  }
  if (best) return best;
  for (const MapPlace& p : places) {
    if (OnPlace(p, *pointer)) return std::nullopt;  // already on the last place that way
  }
  // Off every place, with none that way: the nearest of all.
  int64_t nearest = std::numeric_limits<int64_t>::max();
  for (const MapPlace& p : places) {
    const int64_t dx = int64_t{p.x} - px, dy = int64_t{p.y} - py, d = dx * dx + dy * dy;
    if (d < nearest) {
      nearest = d;
      best = p;
    }
  }
  return best;
}

PadInput::PadInput(KeyRepeat repeat) : repeat_(repeat) {
  // Figures no desktop gives (a negative delay, a span of nothing) repeat nothing.
  if (repeat_.delayMs < 0 || repeat_.spanMs <= 0 || repeat_.count < 0) repeat_.count = 0;
}

void PadInput::Added(int32_t device) { devices_.try_emplace(device); }

void PadInput::Removed(int32_t device, int64_t now) {
  devices_.erase(device);
  if (repeating_ && repeating_->device == device) {
    repeating_.reset();
    HandRepeatOn(now);
  }
}

std::vector<PadAction> PadInput::Button(int32_t device, PadButton b, bool down, int64_t now, const PadScene& scene) {
  const auto it = devices_.find(device);
  if (it == devices_.end()) return {};
  Device& d = it->second;
  switch (b) {
    case PadButton::South:
      d.south = down;
      break;
    case PadButton::West:
      d.west = down;
      break;
    case PadButton::Start:
      d.start = down;
      break;
    case PadButton::DpadLeft:
      d.dpad[kLeft] = down;
      break;
    case PadButton::DpadRight:
      d.dpad[kRight] = down;
      break;
    case PadButton::DpadUp:
      d.dpad[kUp] = down;
      break;
    case PadButton::DpadDown:
      d.dpad[kDown] = down;
      break;
    case PadButton::Other:
      return {};
  }
  return Changed(device, now, scene);
}

std::vector<PadAction> PadInput::Axis(int32_t device, PadAxis a, int32_t value, int64_t now, const PadScene& scene) {
  const auto it = devices_.find(device);
  if (it == devices_.end()) return {};
  Device& d = it->second;
  switch (a) {
    case PadAxis::LeftX:
      d.stick[kLeft] = Pushed(d.stick[kLeft], -value, kStickOn, kStickOff);
      d.stick[kRight] = Pushed(d.stick[kRight], value, kStickOn, kStickOff);
      break;
    case PadAxis::LeftY:  // up is negative
      d.stick[kUp] = Pushed(d.stick[kUp], -value, kStickOn, kStickOff);
      d.stick[kDown] = Pushed(d.stick[kDown], value, kStickOn, kStickOff);
      break;
    case PadAxis::TriggerRight:
      d.trigger = Pushed(d.trigger, value, kTriggerOn, kTriggerOff);
      break;
    case PadAxis::Other:
      return {};
  }
  return Changed(device, now, scene);
}

std::vector<PadAction> PadInput::Changed(int32_t device, int64_t now, const PadScene& scene) {
  Device& d = devices_.at(device);
  bool want[kControls] = {};
  for (int w = kLeft; w <= kDown; ++w) want[w] = d.dpad[w] || d.stick[w];
  want[kSouth] = d.south;
  want[kShot] = d.west || d.trigger;
  want[kStart] = d.start;
  std::vector<PadAction> out;
  for (int c = 0; c < kControls; ++c) {
    if (want[c] == d.held[c]) continue;
    d.held[c] = want[c];
    if (want[c]) {
      d.pressedAt[c] = ++presses_;
      Press(device, static_cast<Control>(c), now, scene, out);
    } else {
      Release(device, static_cast<Control>(c), now);
    }
  }
  return out;
}

void PadInput::Press(int32_t device, Control c, int64_t now, const PadScene& scene, std::vector<PadAction>& out) {
  if (c == kStart) {
    out.push_back({PadAction::Kind::Fullscreen});
    return;
  }
  if (scene.boxOpen) {
    if (c == kSouth) out.push_back({PadAction::Kind::BoxOk});
    return;
  }
  if (!scene.places.empty()) {
    if (c <= kDown) {
      if (const auto p = NextMapPlace(scene.places, scene.pointer, static_cast<PadWay>(c)))
        out.push_back({PadAction::Kind::PointerTo, 0, p->x, p->y});
    } else if (c == kSouth) {
      // A click only where the hand shows; from anywhere else the pointer goes to a place first.
      // The pointer moves before the click even where it is already: the map's hand and the
      // point it chooses by are the last move's, and a move made during play never reached them.
      const auto on = std::find_if(scene.places.begin(), scene.places.end(),
                                   [&](const MapPlace& p) { return scene.pointer && OnPlace(p, *scene.pointer); });
      if (on != scene.places.end()) {
        const auto [x, y] = *scene.pointer;
        out.push_back({PadAction::Kind::PointerTo, 0, x, y});
        out.push_back({PadAction::Kind::Click, 0, x, y});
      } else if (const auto p = NextMapPlace(scene.places, scene.pointer, PadWay::Right)) {
        out.push_back({PadAction::Kind::PointerTo, 0, p->x, p->y});
      }
    } else if (c == kShot) {
      KeyDown(kKeySpace, now, out);
    }
    return;
  }
  switch (c) {
    case kLeft:
    case kRight:
      KeyDown(c == kLeft ? kKeyLeft : kKeyRight, now, out);
      if (Repeats()) repeating_ = Repeat{device, c, now + repeat_.delayMs, 0};
      break;
    case kUp:
    case kSouth:
      KeyDown(kKeyUp, now, out);
      break;
    case kShot:
      KeyDown(kKeySpace, now, out);
      break;
    default:
      break;  // down has no key in the game
  }
}

void PadInput::Release(int32_t device, Control c, int64_t now) {
  if (repeating_ && repeating_->device == device && repeating_->control == c) {
    repeating_.reset();
    HandRepeatOn(now);
  }
}

// Another pad's Left or Right still held goes on repeating, the latest pressed first, after a
// fresh delay and with no key-down of its own: it had its key-down when it was pressed.
void PadInput::HandRepeatOn(int64_t now) {
  if (!Repeats()) return;
  std::optional<Repeat> next;
  uint64_t latest = 0;
  for (const auto& [id, d] : devices_) {
    for (Control c : {kLeft, kRight}) {
      if (d.held[c] && d.pressedAt[c] > latest) {
        latest = d.pressedAt[c];
        next = Repeat{id, c, 0, 0};
      }
    }
  }
  if (!next) return;
  next->from = now + repeat_.delayMs;
  repeating_ = next;
}

void PadInput::KeyDown(uint16_t key, int64_t now, std::vector<PadAction>& out) {
  const auto last = lastKeyAt_.find(key);
  if (last != lastKeyAt_.end() && now - last->second < MinimumGapMs()) return;
  lastKeyAt_[key] = now;
  out.push_back({PadAction::Kind::Key, key});
}

int64_t PadInput::MinimumGapMs() const {
  const KeyRepeat r = Repeats() ? repeat_ : KeyRepeat{};
  return std::max<int64_t>(1, r.spanMs / r.count);
}

std::vector<PadAction> PadInput::Due(int64_t now, const PadScene& scene) {
  if (!repeating_) return {};
  if (scene.boxOpen || !scene.places.empty()) {
    repeating_.reset();
    return {};
  }
  Repeat& r = *repeating_;
  if (RepeatAt(r, r.count) > now) return {};
  while (RepeatAt(r, r.count + 1) <= now) ++r.count;  // the ones a busy moment missed
  ++r.count;
  const uint16_t key = r.control == kLeft ? kKeyLeft : kKeyRight;
  lastKeyAt_[key] = now;
  return {{PadAction::Kind::Key, key}};
}

std::optional<int64_t> PadInput::NextDue() const {
  if (!repeating_) return std::nullopt;
  return RepeatAt(*repeating_, repeating_->count);
}

}  // namespace kl
