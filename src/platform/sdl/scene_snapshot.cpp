// Comparing the scene with the one last drawn.
#include "platform/sdl/scene_snapshot.h"

namespace kl {

namespace {

// Two pointers to one picture match at once, so the pixels are compared only when the objects
// differ. The sizes are checked too, because 2x8 and 4x4 both hold 16 pixels.
bool SamePicture(const PicturePtr& a, const PicturePtr& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->width == b->width && a->height == b->height && a->isBitmap == b->isBitmap && a->argb == b->argb;
}

}  // namespace

// Fields that an item's kind does not use keep their defaults, which lets Same compare labels and
// sprites field by field alike. An item with neither pointer set counts as hidden.
SceneSnapshot::Item SceneSnapshot::Of(const SceneItem& s) {
  Item i;
  if (s.label) {
    i.isLabel = true;
    i.visible = s.label->Visible;
    i.left = s.label->Left;
    i.top = s.label->Top;
    i.caption = s.label->Caption;
    i.colour = FontColourArgb(s.label->Color);
  } else if (s.sprite) {
    i.visible = s.sprite->Visible;
    i.transparent = s.sprite->Transparent;
    i.left = s.sprite->Left;
    i.top = s.sprite->Top;
    i.width = s.sprite->Width;
    i.height = s.sprite->Height;
    i.picture = s.sprite->picture;
  }
  return i;
}

void SceneSnapshot::Take(const std::vector<SceneItem>& order) {
  items_.clear();
  for (const SceneItem& s : order) items_.push_back(Of(s));
  taken_ = true;
}

// False until the first Take, even for an empty scene. Items are matched by position, so two
// differing visible items that swap places count as a change.
bool SceneSnapshot::Same(const std::vector<SceneItem>& order) const {
  if (!taken_ || order.size() != items_.size()) return false;
  for (size_t n = 0; n < order.size(); ++n) {
    const Item now = Of(order[n]);
    const Item& was = items_[n];
    // Checked before hidden items are skipped, so that one just hidden or just shown still counts.
    if (now.isLabel != was.isLabel || now.visible != was.visible) return false;
    if (!now.visible) continue;  // a hidden item draws nothing either way
    if (now.transparent != was.transparent || now.left != was.left || now.top != was.top ||
        now.width != was.width || now.height != was.height || now.caption != was.caption ||
        now.colour != was.colour || !SamePicture(now.picture, was.picture))
      return false;
  }
  return true;
}

}  // namespace kl
