// What the scene showed at the last repaint, to tell whether a tick changed anything visible.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/painting.h"

namespace kl {

class SceneSnapshot {
 public:
  // Remembers every item's rectangle, flags and picture (the picture itself, kept alive).
  void Take(const std::vector<SceneItem>& order);
  // True when a repaint now would draw exactly what the last one did. A picture read anew from
  // its file counts as unchanged only when its pixels are the same.
  bool Same(const std::vector<SceneItem>& order) const;

 private:
  struct Item {
    bool isLabel = false;
    bool visible = false, transparent = false;
    int32_t left = 0, top = 0, width = 0, height = 0;
    PicturePtr picture;
    std::string caption;
    uint32_t colour = 0;
  };
  static Item Of(const SceneItem& s);
  std::vector<Item> items_;
  bool taken_ = false;
};

}  // namespace kl
