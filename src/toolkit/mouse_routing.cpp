// Topmost-item hit testing and button capture.
#include "toolkit/mouse_routing.h"

namespace kl {

namespace {

// Right and bottom edges are exclusive: a label at Left 10 with Width 5 takes x from 10 to 14. The
// 64-bit sums keep Left + Width from overflowing.
bool Reachable(const SceneItem& it, int32_t x, int32_t y) {
  if (it.sprite) return it.sprite->Visible && it.sprite->Enabled && it.sprite->Contains(x, y);
  if (it.label) {
    const Label& l = *it.label;
    return l.Visible && l.Enabled && x >= l.Left && y >= l.Top && (int64_t)x < (int64_t)l.Left + l.Width &&
           (int64_t)y < (int64_t)l.Top + l.Height;
  }
  return false;
}

MouseEvent Relative(const std::vector<SceneItem>& order, size_t i, int32_t x, int32_t y) {
  const SceneItem& it = order[i];
  const int32_t left = it.sprite ? it.sprite->Left : it.label->Left;
  const int32_t top = it.sprite ? it.sprite->Top : it.label->Top;
  return {i, static_cast<int32_t>((int64_t)x - left), static_cast<int32_t>((int64_t)y - top)};
}

// Unlike Reachable this ignores Visible and Enabled, so an item hidden or disabled while the
// button is held can still be clicked.
bool Inside(const SceneItem& it, int32_t x, int32_t y) {
  if (it.sprite) return it.sprite->Contains(x, y);
  const Label& l = *it.label;
  return x >= l.Left && y >= l.Top && (int64_t)x < (int64_t)l.Left + l.Width && (int64_t)y < (int64_t)l.Top + l.Height;
}

}  // namespace

std::optional<size_t> MouseRouter::TopmostAt(const std::vector<SceneItem>& order, int32_t x, int32_t y) {
  for (size_t i = order.size(); i-- > 0;) {
    if (Reachable(order[i], x, y)) return i;
  }
  return std::nullopt;
}

std::optional<MouseEvent> MouseRouter::Move(const std::vector<SceneItem>& order, int32_t x, int32_t y) {
  // The captured index is looked up again in the order passed now, so items must keep their places
  // until the release. The coordinates may be negative or beyond the item.
  if (captured_) return Relative(order, *captured_, x, y);
  auto hit = TopmostAt(order, x, y);
  if (!hit) return std::nullopt;
  return Relative(order, *hit, x, y);
}

void MouseRouter::Press(const std::vector<SceneItem>& order, int32_t x, int32_t y, bool left) {
  // A second button pressed during a capture keeps the first item: right down on item 2, then left
  // down elsewhere, leaves item 2 captured and able to be clicked.
  if (!captured_) {
    captured_ = TopmostAt(order, x, y);
    leftPressed_ = false;
  }
  if (left && captured_) leftPressed_ = true;
}

std::optional<size_t> MouseRouter::Release(const std::vector<SceneItem>& order, int32_t x, int32_t y, bool left) {
  std::optional<size_t> clicked;
  if (captured_ && left && leftPressed_ && Inside(order[*captured_], x, y)) clicked = captured_;
  // Releasing another button while the left is held keeps the capture, so the left release can
  // still click.
  if (left || !leftPressed_) {
    captured_.reset();
    leftPressed_ = false;
  }
  return clicked;
}

}  // namespace kl
