// Mouse routing: events go to the topmost visible, enabled sprite (or label) under the pointer;
// after a press, moves and the release go to the pressed item; a click is a left press and
// release on the same item with the release inside it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/painting.h"

namespace kl {

struct MouseEvent {
  size_t item;   // index into the drawing order
  int32_t x, y;  // relative to the item's top-left corner
};

class MouseRouter {
 public:
  static std::optional<size_t> TopmostAt(const std::vector<SceneItem>& order, int32_t x, int32_t y);

  std::optional<MouseEvent> Move(const std::vector<SceneItem>& order, int32_t x, int32_t y);
  void Press(const std::vector<SceneItem>& order, int32_t x, int32_t y, bool left);
  // Returns the clicked item, if the release makes a click.
  std::optional<size_t> Release(const std::vector<SceneItem>& order, int32_t x, int32_t y, bool left);
  std::optional<size_t> Captured() const { return captured_; }

 private:
  std::optional<size_t> captured_;
  bool leftPressed_ = false;
};

}  // namespace kl
