// Drawing rules on an off-screen framebuffer: natural size, clipping, colour key, order, width 0.
#include <gtest/gtest.h>

#include <functional>

#include "support/picture_files.h"
#include "toolkit/painting.h"

namespace kl {
namespace {

// Each layer gets its own opaque colour, alpha in the top byte, so one pixel read tells which
// sprite or background ended up there.
constexpr uint32_t kBg = 0xFF101010, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kKey = 0xFFFF00FF;

// Fills a picture with one colour. With bitmap left true and a transparent sprite, every pixel
// matches the bottom-left one, so the whole picture vanishes; tests that need it to show must
// clear one of the two flags.
PicturePtr Pic(int w, int h, uint32_t c, bool bitmap = true) {
  auto p = std::make_shared<Picture>();
  p->width = w;
  p->height = h;
  p->isBitmap = bitmap;
  p->argb.assign(static_cast<size_t>(w) * h, c);
  return p;
}

// The rectangle is set apart from the picture's own size, so tests can make the two disagree. A
// null picture is allowed.
Sprite At(int32_t l, int32_t t, int32_t w, int32_t h, PicturePtr p, bool transparent = false) {
  Sprite s;
  s.Left = l;
  s.Top = t;
  s.Width = w;
  s.Height = h;
  s.picture = std::move(p);
  s.Transparent = transparent;
  return s;
}

// The scene items point into the caller's vector, so it must not grow while they are in use.
// Vector order is drawing order, and the painter needs no text renderer because no labels are
// passed.
Framebuffer Paint(std::vector<Sprite>& sprites, int w = 40, int h = 30) {
  Framebuffer fb;
  fb.Resize(w, h);
  std::vector<SceneItem> order;
  for (Sprite& s : sprites) order.push_back({&s, nullptr});
  Painter(nullptr).Paint(fb, kBg, order);
  return fb;
}

TEST(Painting, APictureLargerThanItsRectangleLosesItsRightAndBottom) {
  std::vector<Sprite> s = {At(5, 5, 10, 4, Pic(20, 20, kRed))};
  Framebuffer fb = Paint(s);
  EXPECT_EQ(fb.At(5, 5), kRed);
  // The rectangle spans columns 5 to 14 (5 + 10 - 1) and rows 5 to 8, so this is its last pixel
  // and the next two reads lie just past it.
  EXPECT_EQ(fb.At(14, 8), kRed);
  EXPECT_EQ(fb.At(15, 8), kBg);
  EXPECT_EQ(fb.At(14, 9), kBg);
  EXPECT_EQ(fb.At(4, 5), kBg);
}

TEST(Painting, ASmallerPictureLeavesTheRestOfTheRectangleShowingWhatLiesBeneath) {
  std::vector<Sprite> s = {At(0, 0, 40, 30, Pic(40, 30, kBlue)), At(10, 10, 20, 20, Pic(5, 5, kRed))};
  Framebuffer fb = Paint(s);
  // The 5 x 5 picture ends at column 14 although its rectangle runs on to 29; it is neither
  // stretched nor tiled.
  EXPECT_EQ(fb.At(14, 14), kRed);
  EXPECT_EQ(fb.At(15, 14), kBlue);
  EXPECT_EQ(fb.At(20, 20), kBlue);
}

TEST(Painting, ATransparentBitmapDropsItsBottomLeftColourEverywhere) {
  auto p = Pic(4, 4, kRed);
  p = std::make_shared<Picture>(*p);
  // The copy was created as a non-const Picture, so writing through the cast is well defined. Rows
  // are stored top first, which puts the bottom-left pixel at 3 * 4.
  auto& px = const_cast<Picture&>(*p).argb;
  px[3 * 4 + 0] = kKey;  // bottom-left
  px[0] = kKey;          // the same colour anywhere else is dropped too
  std::vector<Sprite> s = {At(0, 0, 4, 4, p, true)};
  Framebuffer fb = Paint(s);
  EXPECT_EQ(fb.At(0, 3), kBg);
  EXPECT_EQ(fb.At(0, 0), kBg);
  EXPECT_EQ(fb.At(1, 1), kRed);
}

TEST(Painting, JpegPicturesAndOpaqueSpritesAreFullRectangles) {
  struct Case {
    bool bitmap, transparent, keyShows;
  };
  // The key applies only when the picture is a bitmap and the sprite is transparent; either flag
  // alone leaves the solid key-coloured picture showing.
  for (Case k : {Case{true, false, true}, Case{false, true, true}, Case{true, true, false}}) {
    auto p = Pic(3, 3, kKey, k.bitmap);
    std::vector<Sprite> s = {At(0, 0, 3, 3, p, k.transparent)};
    Framebuffer fb = Paint(s);
    EXPECT_EQ(fb.At(1, 1) == kKey, k.keyShows) << "bitmap " << k.bitmap << " transparent " << k.transparent;
  }
}

TEST(Painting, LaterSpritesCoverEarlierOnes) {
  std::vector<Sprite> s = {At(0, 0, 10, 10, Pic(10, 10, kRed)), At(5, 5, 10, 10, Pic(10, 10, kBlue))};
  Framebuffer fb = Paint(s);
  EXPECT_EQ(fb.At(4, 4), kRed);
  EXPECT_EQ(fb.At(5, 5), kBlue);
}

TEST(Painting, NothingIsDrawnForWidthZeroNoPictureOrHidden) {
  std::vector<Sprite> s = {At(0, 0, 0, 10, Pic(10, 10, kRed)), At(10, 0, 10, 10, nullptr),
                           At(20, 0, 10, 10, Pic(10, 10, kRed))};
  s[2].Visible = false;
  Framebuffer fb = Paint(s);
  // Columns 0 and 5 probe the zero-width sprite, 15 the one without a picture and 25 the hidden
  // one.
  for (int x : {0, 5, 15, 25}) EXPECT_EQ(fb.At(x, 5), kBg) << x;
}

TEST(Painting, SpritesPartlyOutsideTheWindowAreClippedAtItsEdges) {
  // The first sprite keeps columns 0 to 4 (-5 + 10 = 5); the second would run to column 134 but
  // must stop at 39.
  std::vector<Sprite> s = {At(-5, -5, 10, 10, Pic(10, 10, kRed)), At(35, 25, 100, 100, Pic(100, 100, kBlue))};
  Framebuffer fb = Paint(s);
  EXPECT_EQ(fb.At(0, 0), kRed);
  EXPECT_EQ(fb.At(4, 4), kRed);
  EXPECT_EQ(fb.At(5, 5), kBg);
  EXPECT_EQ(fb.At(39, 29), kBlue);
}

TEST(Painting, ALabelDrawsOnlyItsText) {
  // Returns the same two pixels whatever the caption, so the test depends on no font. The clear
  // pixel must let the sprite beneath show through.
  struct FixedText : TextRenderer {
    PicturePtr Render(const std::string&, uint32_t argb, int) override {
      auto p = std::make_shared<Picture>();
      p->width = 2;
      p->height = 1;
      p->argb = {argb, 0x00000000};  // one inked pixel, one fully clear
      return p;
    }
  } text;
  Sprite under = At(0, 0, 40, 30, Pic(40, 30, kBlue));
  Label l;
  l.Caption = "x 0";
  l.Left = 3;
  l.Top = 4;
  l.Color = FontColour::clWhite;
  Framebuffer fb;
  fb.Resize(40, 30);
  // Each scene item carries either a sprite or a label, with the other pointer null.
  Painter(&text).Paint(fb, kBg, {{&under, nullptr}, {nullptr, &l}});
  EXPECT_EQ(fb.At(3, 4), 0xFFFFFFFFu);
  EXPECT_EQ(fb.At(4, 4), kBlue);
}

TEST(Painting, ComposingAPartWritesOnlyInsideIt) {
  std::vector<Sprite> s = {At(0, 0, 40, 30, Pic(40, 30, kBlue)), At(5, 5, 20, 10, Pic(20, 10, kRed))};
  std::vector<SceneItem> order;
  for (Sprite& sp : s) order.push_back({&sp, nullptr});
  Framebuffer fb;
  fb.Resize(40, 30);
  // Differs from the background and both sprites, so even a stray clear outside the area is
  // caught.
  constexpr uint32_t kOld = 0xFF777777;
  std::fill(fb.px.begin(), fb.px.end(), kOld);
  Painter(nullptr).Paint(fb, kBg, order, Area{10, 8, 30, 20});
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The area's right and bottom edges are exclusive: columns 10 to 29, rows 8 to 19.
      const bool inside = x >= 10 && x < 30 && y >= 8 && y < 20;
      // Red covers columns 5 to 24 and rows 5 to 14. The area starts inside it, so only its right
      // and bottom limits matter here.
      const uint32_t want = !inside ? kOld : (x < 25 && y < 15 ? kRed : kBlue);
      ASSERT_EQ(fb.At(x, y), want) << x << "," << y;
    }
  }
}

// The first item that can show at all: the last visible, opaque sprite whose picture covers the
// whole frame. What lies beneath it is neither composed nor cleared.
TEST(Painting, WhatCoversTheWholeFrameHidesEverythingBeforeIt) {
  const struct {
    const char* what;
    std::function<void(std::vector<Sprite>&)> change;
    // The index FirstShown must return; 0 also means that nothing covers the frame and drawing
    // starts from the bottom.
    size_t first;
  } cases[] = {
      {"the top sprite covers the frame", [](std::vector<Sprite>&) {}, 2},
      {"it is hidden", [](std::vector<Sprite>& s) { s[2].Visible = false; }, 0},
      {"its rectangle is a pixel short", [](std::vector<Sprite>& s) { s[2].Width = 39; }, 0},
      {"its picture is a pixel short", [](std::vector<Sprite>& s) { s[2].picture = Pic(40, 29, kRed, false); }, 0},
      {"it lies a pixel to the right", [](std::vector<Sprite>& s) { s[2].Left = 1; }, 0},
      {"it is a colour-keyed bitmap",
       [](std::vector<Sprite>& s) {
         s[2].picture = Pic(40, 30, kRed, true);
         s[2].Transparent = true;
       },
       0},
      {"a JPEG in a see-through sprite still covers", [](std::vector<Sprite>& s) { s[2].Transparent = true; }, 2},
      {"a larger picture reaching past the frame covers",
       [](std::vector<Sprite>& s) {
         s[2].picture = Pic(60, 50, kRed, false);
         s[2].Width = 60;
         s[2].Height = 50;
         // Columns -5 to 54 still span all 40 of the frame.
         s[2].Left = -5;
       },
       2},
      {"a lower one covers, the top one hidden",
       [](std::vector<Sprite>& s) {
         s[1] = At(0, 0, 40, 30, Pic(40, 30, kRed, false));
         s[2].Visible = false;
       },
       1},
  };
  for (const auto& c : cases) {
    // A background that does not quite cover, a small sprite, then the map over all.
    std::vector<Sprite> s = {At(0, 0, 39, 30, Pic(40, 30, kBlue, false)), At(5, 5, 4, 4, Pic(4, 4, kRed)),
                             At(0, 0, 40, 30, Pic(40, 30, kKey, false))};
    // Changes replace sprites in place and come before the order is built, on a vector made afresh
    // for each case.
    c.change(s);
    std::vector<SceneItem> order;
    for (Sprite& sp : s) order.push_back({&sp, nullptr});
    EXPECT_EQ(FirstShown(order, 40, 30), c.first) << c.what;
    // Whatever the first, the composed frame is the one drawn from the bottom up.
    Framebuffer fb = Paint(s);
    Framebuffer slow;
    slow.Resize(40, 30);
    std::fill(slow.px.begin(), slow.px.end(), kBg);
    // Draws every visible sprite with nothing skipped, as the reference for the shortcut;
    // visibility is checked here, before DrawSprite is called.
    for (Sprite& sp : s)
      if (sp.Visible) DrawSprite(slow, sp);
    EXPECT_EQ(fb.px, slow.px) << c.what;
  }
}

}  // namespace
}  // namespace kl
