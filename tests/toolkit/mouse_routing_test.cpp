// Mouse routing to the topmost visible, enabled item, and what makes a click.
#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "toolkit/mouse_routing.h"

namespace kl::test {
namespace {

// Checks which item of a back-to-front list gets a mouse event, and when a press and release make
// a click. A 10 by 10 sprite at (50, 50) lies over a 100 by 100 one, so result 1 means the upper
// item and 0 the lower. Each test gets a new router, whose press state carries from one call to
// the next.
struct Routing : ::testing::Test {
  Sprite low, high;
  std::vector<SceneItem> order;
  MouseRouter router;
  Routing() {
    low.Left = 0, low.Top = 0, low.Width = 100, low.Height = 100;
    high.Left = 50, high.Top = 50, high.Width = 10, high.Height = 10;
    order = {{&low, nullptr}, {&high, nullptr}};
  }
};

TEST_F(Routing, TheTopmostReachableItemUnderThePointerGetsTheEvent) {
  EXPECT_EQ(MouseRouter::TopmostAt(order, 55, 55), 1u);
  EXPECT_EQ(MouseRouter::TopmostAt(order, 60, 60), 0u);  // right and bottom edges lie outside
  high.Visible = false;
  EXPECT_EQ(MouseRouter::TopmostAt(order, 55, 55), 0u);
  high.Visible = true;
  high.Enabled = false;
  EXPECT_EQ(MouseRouter::TopmostAt(order, 55, 55), 0u);
  EXPECT_FALSE(MouseRouter::TopmostAt(order, 100, 5));
}

TEST_F(Routing, MovesCarryCoordinatesRelativeToTheItem) {
  auto e = router.Move(order, 57, 52);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->item, 1u);
  EXPECT_EQ(e->x, 7);
  EXPECT_EQ(e->y, 2);
}

TEST_F(Routing, AClickIsALeftPressAndReleaseOnTheSameItemWithTheReleaseInside) {
  router.Press(order, 55, 55, true);
  EXPECT_EQ(router.Move(order, 5, 5)->item, 1u);  // captured while held
  EXPECT_FALSE(router.Release(order, 5, 5, true));
  router.Press(order, 55, 55, true);
  // (59, 59) is the last pixel inside the upper item, so the click still counts although the
  // pointer moved.
  EXPECT_EQ(router.Release(order, 59, 59, true), 1u);
  router.Press(order, 55, 55, false);
  EXPECT_FALSE(router.Release(order, 55, 55, false));
}

using FormRouting = GameFixture;

TEST_F(FormRouting, AClickInsideTheEndPicturesRectangleReachesItNotTheMap) {
  auto order = f.DrawingOrder();
  // The result is dereferenced unchecked, so each probed point must lie on some item.
  EXPECT_EQ(order[*MouseRouter::TopmostAt(order, 340, 20)].sprite, &f.black);
  EXPECT_EQ(order[*MouseRouter::TopmostAt(order, 449, 20)].sprite, &f.map);
  EXPECT_EQ(order[*MouseRouter::TopmostAt(order, 335, 20)].sprite, &f.map);
}

}  // namespace
}  // namespace kl::test
