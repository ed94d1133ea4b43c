// What the scene showed at the last repaint, to tell which parts of the frame a change of the
// scene touches (none, for most ticks: the map lies over a scene that moves or rests beneath).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/painting.h"

namespace kl {

class SceneSnapshot {
 public:
  // Remembers every item's rectangle, flags and picture (the picture itself, kept alive), and
  // the frame's size. A label's area is its measured Width and Height.
  void Take(const std::vector<SceneItem>& order, int32_t width, int32_t height);
  // The parts of a frame of this size that a repaint now would draw differently from the last
  // one: none when nothing visible changed, the whole frame when nothing was drawn yet or the
  // size or what covers the frame changed. Only what lies above the last sprite that covers
  // the whole frame counts. A picture read anew from its file counts as unchanged only when
  // its pixels are the same.
  std::vector<Area> Changes(const std::vector<SceneItem>& order, int32_t width, int32_t height) const;

 private:
  struct Item {
    bool isLabel = false;
    bool visible = false, transparent = false;
    int32_t left = 0, top = 0, width = 0, height = 0;
    PicturePtr picture;
    std::string caption;
    uint32_t colour = 0;
    Area area;  // where it draws in the frame
  };
  static Item Of(const SceneItem& s, int32_t width, int32_t height);
  static bool Differ(const Item& now, const Item& was);
  std::vector<Item> items_;
  int32_t width_ = 0, height_ = 0;
  size_t first_ = 0;
  bool taken_ = false;
};

}  // namespace kl
