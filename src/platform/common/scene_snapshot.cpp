// Comparing the scene with the one last drawn, down to the parts of the frame that changed.
#include "platform/common/scene_snapshot.h"

namespace kl {

namespace {

// Keeps a plain copy of each scene item as last drawn and compares a later scene with it, item by
// item, to find the areas to repaint. Take stores the copies, the frame size and the index from
// FirstShown; Changes makes fresh copies through the same Of, so both sides are measured alike,
// and lets Differ judge them. Changes stores nothing, so its answers stay relative to the last
// Take until Take runs again.
bool SamePicture(const PicturePtr& a, const PicturePtr& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->width == b->width && a->height == b->height && a->isBitmap == b->isBitmap && a->argb == b->argb;
}

Area Around(const Area& a, const Area& b) {
  // An empty area is left out, or its corner at 0, 0 would stretch the result to the frame's
  // origin.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

// An item with neither label nor sprite keeps the defaults: invisible, with an empty area.
SceneSnapshot::Item SceneSnapshot::Of(const SceneItem& s, int32_t width, int32_t height) {
  Item i;
  if (s.label) {
    i.isLabel = true;
    i.visible = s.label->Visible;
    i.left = s.label->Left;
    i.top = s.label->Top;
    i.width = s.label->Width;
    i.height = s.label->Height;
    i.caption = s.label->Caption;
    i.colour = FontColourArgb(s.label->Color);
    // The far edges are summed in 64 bits, so a large Left plus Width cannot overflow before the
    // clipping to the frame. A negative size counts as 0.
    const int64_t x1 = int64_t(i.left) + std::max(i.width, 0), y1 = int64_t(i.top) + std::max(i.height, 0);
    i.area = Area{std::max(i.left, 0), std::max(i.top, 0), int32_t(std::min<int64_t>(x1, width)),
                  int32_t(std::min<int64_t>(y1, height))};
    if (i.area.Empty()) i.area = {};
  } else if (s.sprite) {
    i.visible = s.sprite->Visible;
    i.transparent = s.sprite->Transparent;
    i.left = s.sprite->Left;
    i.top = s.sprite->Top;
    i.width = s.sprite->Width;
    i.height = s.sprite->Height;
    i.picture = s.sprite->picture;
    i.area = DrawnArea(*s.sprite, width, height);
  }
  return i;
}

bool SceneSnapshot::Differ(const Item& now, const Item& was) {
  if (now.isLabel != was.isLabel || now.visible != was.visible) return true;
  if (!now.visible) return false;  // a hidden item draws nothing either way
  return now.transparent != was.transparent || now.left != was.left || now.top != was.top || now.width != was.width ||
         now.height != was.height || now.caption != was.caption || now.colour != was.colour ||
         !SamePicture(now.picture, was.picture);
}

void SceneSnapshot::Take(const std::vector<SceneItem>& order, int32_t width, int32_t height) {
  items_.clear();
  for (const SceneItem& s : order) items_.push_back(Of(s, width, height));
  width_ = width;
  height_ = height;
  first_ = FirstShown(order, width, height);
  taken_ = true;
}

std::vector<Area> SceneSnapshot::Changes(const std::vector<SceneItem>& order, int32_t width, int32_t height) const {
  const Area whole{0, 0, width, height};
  if (whole.Empty()) return {};
  // Items are matched by their index alone, so a different count leaves nothing to pair up.
  if (!taken_ || width != width_ || height != height_ || order.size() != items_.size()) return {whole};
  const size_t first = FirstShown(order, width, height);
  if (first != first_) return {whole};
  std::vector<Area> changed;
  for (size_t n = first; n < order.size(); ++n) {
    const Item now = Of(order[n], width, height);
    const Item& was = items_[n];
    if (!Differ(now, was)) continue;
    // A hidden side counts as empty: an item that appears repaints only its new place, one that
    // vanishes only its old.
    const Area before = was.visible ? was.area : Area{}, after = now.visible ? now.area : Area{};
    // A small move repaints one area around both places; a jump across the frame two.
    const Area both = Around(before, after);
    // A 10 x 10 item moved 2 pixels sideways spans 120 pixels against 200 for two areas, so one is
    // kept; moved 100 pixels it spans 1100, so two are. An item outside the frame both times adds
    // nothing.
    if (both.Size() <= before.Size() + after.Size()) {
      if (!both.Empty()) changed.push_back(both);
    } else {
      changed.push_back(before);
      changed.push_back(after);
    }
  }
  // Areas that overlap are counted twice, so this is an estimate of the painting work, not of the
  // pixels touched.
  int64_t total = 0;
  for (const Area& a : changed) total += a.Size();
  // Past half the frame, or many pieces, one pass over everything costs less.
  if (total * 2 > whole.Size() || changed.size() > 24) return {whole};
  return changed;
}

}  // namespace kl
