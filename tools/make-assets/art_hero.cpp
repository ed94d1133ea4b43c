// The hero's four poses, the bullet, the coins, the trampoline and the enemy's health bar.
#include <cmath>

#include "art.h"
#include "art_helpers.h"

namespace kl::art {

namespace {

// Draws the hero, his bullet, the coins, the trampoline and the health bar, each on a canvas of
// its own that is returned by value. Poses and bullets are drawn facing right and flipped as
// finished pictures, so both directions share one set of coordinates. The coin picture, the game
// icon and the coin counter's icon go through Coin, which sizes its parts from the radius. Shapes
// are layered from back to front, so moving a call changes what covers what.
const Col kHeroInk = C(22, 18, 26);
const Col kSkin = C(246, 200, 160);

// Two capsules share the joint (bx, by) and the radius, so the bend comes out round. They are
// outlined as one union; outlining them separately would draw a rim across the knee or elbow.
void Limb(Canvas& k, float ax, float ay, float bx, float by, float cx, float cy, float r, Col c) {
  FillOutlined(k, Union(Capsule(ax, ay, bx, by, r), Capsule(bx, by, cx, cy, r)),
               {std::min({ax, bx, cx}) - r - 2, std::min({ay, by, cy}) - r - 2, std::max({ax, bx, cx}) + r + 2,
                std::max({ay, by, cy}) + r + 2},
               c, kHeroInk, 1.2f);
}

// A positive tilt lowers the top of the shaft: 3 shortens it from 8 px to 5. The toe is centred 4
// px to the right, so the boot points the way the hero faces, and its sole reaches y + 3.
void Boot(Canvas& k, float x, float y, float tilt) {
  FillOutlined(k, Union(Rect(x - 5, y - 6 + tilt, x + 5, y + 2), Ellipse(x + 4, y - 1, 7, 4)),
               {x - 7, y - 10, x + 13, y + 3}, C(70, 44, 26), kHeroInk, 1);
}

// Facing right; mirrored for the left poses.
Canvas Hero(bool walking, int w, int h) {
  Canvas k(w, h);
  const float foot = h - 3.0f;  // boots' soles touch the bottom row
  // Hips, knees and everything above have fixed heights and just the feet follow h, so a taller
  // canvas lengthens the shins alone.
  const float hipY = 74;
  if (walking) {
    // The far leg is drawn first in a darker shade, so the near leg passes in front of it.
    Limb(k, 19, hipY, 13, 92, 7, foot - 4, 4.5f, C(70, 60, 110));  // back leg, heel lifting
    Boot(k, 8, foot - 1, 3);
    Limb(k, 22, hipY, 28, 91, 30, foot - 4, 4.5f, C(84, 74, 130));  // front leg
    Boot(k, 30, foot, 0);
    // The far arm must come before the jacket, which hides its shoulder.
    Limb(k, 19, 44, 13, 56, 10, 66, 3.6f, C(36, 90, 170));  // back arm swinging back
  } else {
    Limb(k, 18, hipY, 18, 92, 18, foot - 4, 4.5f, C(70, 60, 110));
    Boot(k, 18, foot, 0);
    Limb(k, 24, hipY, 24, 92, 24, foot - 4, 4.5f, C(84, 74, 130));
    Boot(k, 24, foot, 0);
  }
  // Jacket and belt.
  FillOutlined(k, Rect(12, 38, 31, 78, 6), {11, 37, 32, 79}, Lit(C(40, 110, 200), 16, 44, 40), kHeroInk, 1.3f);
  // The belt lies over the jacket, which in turn reaches down to 78 and covers the tops of the
  // legs at 74.
  FillOutlined(k, Rect(12, 70, 31, 75, 1), {11, 69, 32, 76}, C(90, 56, 30), kHeroInk, 1);
  k.Fill(Rect(24, 70, 28, 75), {23, 69, 29, 76}, C(240, 200, 60));
  // Front arm, forward with a small blaster.
  if (walking) {
    Limb(k, 22, 44, 28, 56, 34, 60, 3.6f, C(46, 120, 210));
    k.Fill(Circle(35, 61, 3.2f), BoxAround(35, 61, 4, 4), kSkin);
  } else {
    Limb(k, 21, 44, 24, 58, 31, 62, 3.6f, C(46, 120, 210));
    // The blaster goes over the sleeve but under the hand, so that the hand seems to grip it.
    FillOutlined(k, Rect(30, 57, 40, 62, 1.5f), {29, 56, 41, 63}, C(70, 74, 86), kHeroInk, 1);
    k.Fill(Circle(31, 63, 3.2f), BoxAround(31, 63, 4, 4), kSkin);
  }
  // Head: face to the right, a red cap with its peak forward.
  FillOutlined(k, Circle(22, 24, 11.5f), BoxAround(22, 24, 12.5f, 12.5f), Lit(kSkin, 26, 20, 20, 1.1f, 0.8f), kHeroInk,
               1.3f);
  k.Fill(Ellipse(31, 26, 3, 2.5f), BoxAround(31, 26, 4, 3), C(236, 170, 130));
  k.Fill(Ellipse(27, 22, 1.8f, 2.6f), BoxAround(27, 22, 3, 3), kHeroInk);
  Line(k, 25, 31, 29, 30.5f, 1.4f, C(150, 60, 50));
  k.Fill(Ellipse(14, 25, 3, 4), BoxAround(14, 25, 4, 5), C(236, 176, 140));
  // The cap is the part above y = 18 of a circle 1 px larger in radius than the head, so it sits
  // slightly proud of the skull.
  FillOutlined(k, Intersect(Circle(21, 22, 12.5f), Rect(0, 0, 60, 18)), {8, 8, 34, 19}, Lit(C(220, 40, 40), 18, 10, 18),
               kHeroInk, 1.3f);
  FillOutlined(k, Rect(26, 15, 38, 19, 2), {25, 14, 39, 20}, C(180, 30, 30), kHeroInk, 1);
  Poly(k, {{9, 20}, {13, 22}, {10, 30}}, Flat(C(110, 70, 40)));  // hair at the nape
  return k;
}

// Three sections of 43 px, so each hit cuts the bar at a gap between sections.
void HealthBar(Canvas& k) {
  const float w = k.w, h = k.h;
  k.Wash(Whole(k), Vertical(0, C(40, 30, 34), h, C(16, 12, 14)));
  const float gaps[2] = {48, 91};
  // Leaves room around the gaps: with gaps at 48 and 91 the sections run from 4 to 46, 52 to 89
  // and 95 to w - 4.
  const float segs[3][2] = {{4, gaps[0] - 2}, {gaps[0] + 4, gaps[1] - 2}, {gaps[1] + 4, w - 4}};
  const Col tones[3] = {C(230, 60, 50), C(240, 190, 40), C(70, 210, 70)};
  for (int i = 0; i < 3; ++i) {
    const float a = segs[i][0], b = segs[i][1];
    k.Fill(Rect(a, 6, b, h - 6, 4), {a, 6, b, h - 6}, [=](float, float y) {
      // Runs from light at y = 6 to dark at h - 6; the top 5 px are then whitened into a gloss
      // strip.
      const Col c = Mix(Shade(tones[2], 1.25f), Shade(tones[2], 0.7f), (y - 6) / (h - 12));
      return y < 11 ? Mix(c, C(255, 255, 255), 0.4f) : c;
    });
  }
  // A heart at the left end, which stays when the bar is cut short.
  const float hx = 16, hy = 16;
  // Two circles form the lobes and a triangle the point. The heart lies within the first section
  // and is drawn after it, so it stays on top.
  const Sdf heart = Union(Union(Circle(hx - 5, hy - 3, 6), Circle(hx + 5, hy - 3, 6)),
                          Polygon({{hx - 10.5f, hy - 1}, {hx + 10.5f, hy - 1}, {hx, hy + 11}}));
  FillOutlined(k, heart, BoxAround(hx, hy, 12, 13), Lit(C(230, 40, 60), hx - 5, hy - 6, 16), C(60, 10, 16), 1.5f);
  k.Fill(Circle(hx - 6, hy - 5, 2), BoxAround(hx - 6, hy - 5, 3, 3), C(255, 220, 225));
}

void Trampoline(Canvas& k) {
  const float w = k.w, h = k.h;
  k.Wash(Whole(k), Vertical(0, C(60, 64, 80), h, C(30, 30, 40)));
  FillOutlined(k, Rect(3, 30, w - 3, h - 2, 2), {2, 29, w - 2, h - 1},
               Vertical(30, C(170, 175, 190), h, C(90, 94, 110)), kHeroInk, 1);
  for (float sx : {11.0f, 29.0f})
    for (int i = 0; i < 5; ++i) {
      // A turn is 3.6 px high and ends where the next begins. Five turns fill exactly 12 to 30,
      // from the underside of the pad to the top of the frame. The light stroke and the darker
      // return stroke suggest the front and back of the wire.
      const float y0 = 12 + i * 3.6f;
      Line(k, sx - 6, y0, sx + 6, y0 + 1.8f, 2.2f, C(220, 222, 230));
      Line(k, sx + 6, y0 + 1.8f, sx - 6, y0 + 3.6f, 2.2f, C(150, 152, 165));
    }
  FillOutlined(k, Rect(2, 4, w - 2, 12, 3), {1, 3, w - 1, 13}, Vertical(4, C(255, 90, 80), 12, C(190, 30, 30)),
               kHeroInk, 1);
  Poly(k, {{20, 5}, {25, 10}, {15, 10}}, Flat(C(255, 230, 80)));
}

// The rim grows with the coin but never gets thinner than 1.5 px: a radius of 28 uses that
// minimum, a radius of 72 gives 3.
Canvas Coin(int w, int h, float cx, float cy, float r, bool emblem) {
  Canvas k(w, h);
  FillOutlined(k, Circle(cx, cy, r), BoxAround(cx, cy, r + 1, r + 1),
               Lit(C(250, 196, 40), cx - r * 0.4f, cy - r * 0.4f, r * 2, 1.35f, 0.55f), C(120, 70, 10),
               std::max(1.5f, r / 24));
  // Lit from the lower right, opposite to the outer disc, which makes the middle look sunken.
  FillOutlined(k, Circle(cx, cy, r * 0.78f), BoxAround(cx, cy, r, r),
               Lit(C(240, 180, 30), cx + r * 0.3f, cy + r * 0.3f, r * 1.8f, 1.3f, 0.7f), C(170, 110, 20),
               std::max(1.0f, r / 40));
  // The emblem is laid out for a radius of 64 and scaled by s. At radius 28, s is 0.4375 and the
  // hammer's head is 26.25 px wide.
  if (emblem) {
    // A hammer stamped into the coin.
    const float s = r / 64;
    FillOutlined(k, Rect(cx - 6 * s, cy - 18 * s, cx + 6 * s, cy + 40 * s, 3 * s),
                 BoxAround(cx, cy + 11 * s, 7 * s, 30 * s), C(255, 230, 130), C(150, 95, 15), 2 * s);
    // The head overlaps the top 4 units of the handle and is drawn second, hiding the joint.
    FillOutlined(k, Rect(cx - 30 * s, cy - 40 * s, cx + 30 * s, cy - 14 * s, 5 * s),
                 BoxAround(cx, cy - 27 * s, 31 * s, 14 * s), C(255, 236, 150), C(150, 95, 15), 2 * s);
  }
  Poly(k,
       {{cx - r * 0.55f, cy - r * 0.25f},
        {cx - r * 0.25f, cy - r * 0.6f},
        {cx - r * 0.12f, cy - r * 0.5f},
        {cx - r * 0.45f, cy - r * 0.12f}},
       Flat(C(255, 250, 220, 0.9f)));
  return k;
}

void Sparkle(Canvas& k, float x, float y, float r) {
  Poly(k, {{x, y - r}, {x + r * 0.22f, y}, {x, y + r}, {x - r * 0.22f, y}}, Flat(C(255, 255, 230)));
  Poly(k, {{x - r, y}, {x, y + r * 0.22f}, {x + r, y}, {x, y - r * 0.22f}}, Flat(C(255, 255, 230)));
}

}  // namespace

// 0 stands right, 1 stands left, 2 walks right and 3 walks left. Mirroring comes after drawing, so
// the light on the hero flips along with him.
Canvas DrawPose(int pose, int w, int h) {
  const bool walking = pose >= 2, left = pose % 2 == 1;
  Canvas k = Hero(walking, w, h);
  return left ? Mirrored(k) : k;
}

Canvas DrawHealthBar(int w, int h) {
  Canvas k(w, h);
  HealthBar(k);
  return k;
}

Canvas DrawTrampoline(int w, int h) {
  Canvas k(w, h);
  Trampoline(k);
  return k;
}

Canvas DrawCoin(int w, int h) {
  // The inset of 5 leaves room for the rim, which is r / 24 wide on large coins and so fits up to
  // a radius of 120.
  Canvas k = Coin(w, h, w / 2.0f, h / 2.0f, std::min(w, h) / 2.0f - 5, true);
  Sparkle(k, w * 0.78f, h * 0.2f, 14);
  return k;
}

// The game's icon: the coin with the hammer stamped into it, drawn at the icon's own size so that
// the hammer keeps crisp edges even at 48 px.
Canvas DrawIcon(int size) {
  // The margin is a fortieth of the size, but at least 1 px. At 48 px it is 1.2, giving a radius
  // of 22.8.
  const float c = size / 2.0f;
  return Coin(size, size, c, c, c - std::max(1.0f, size / 40.0f), true);
}

Canvas DrawCoinIcon(int w, int h) {
  Canvas k(w, h);
  // A little stack of coins seen from the side, and one coin face on.
  for (int i = 0; i < 4; ++i) {
    // Builds the stack from the bottom in steps of 9 px, so a coin covers the back of the one
    // beneath it.
    const float y = h - 10 - i * 9.0f;
    FillOutlined(k, Union(Ellipse(40, y, 28, 8), Rect(12, y - 5, 68, y)), {10, y - 14, 70, y + 9},
                 Vertical(y - 8, C(255, 210, 70), y + 8, C(190, 120, 20)), C(120, 70, 10), 1.5f);
    k.Fill(Ellipse(40, y - 5, 26, 6.5f), {13, y - 12, 67, y + 2}, C(250, 200, 60));
  }
  // Coin makes its own canvas, so this one has the full size and can be laid on at 0, 0. The coin
  // spans x from 72 to 128, clear of the stack.
  Canvas face = Coin(w, h, 100, h / 2.0f, 28, true);
  k.Draw(face, 0, 0);
  Sparkle(k, 124, 12, 9);
  return k;
}

Canvas DrawBullet(bool right, int w, int h) {
  Canvas k(w, h);
  const float cy = h / 2.0f;
  // The trail reaches 4 px under the casing, which is drawn next and hides the blunt end.
  Poly(k, {{3, cy}, {30, cy - 5}, {30, cy + 5}}, Vertical(cy - 5, C(255, 200, 80), cy + 5, C(255, 120, 30)));
  FillOutlined(k, Union(Rect(26, cy - 6, 38, cy + 6, 2), Ellipse(38, cy, 10, 6)), {24, cy - 7, 49, cy + 7},
               Vertical(cy - 6, C(255, 240, 170), cy + 6, C(200, 130, 30)), C(90, 50, 10), 1.2f);
  Line(k, 29, cy - 3, 42, cy - 3, 1.5f, C(255, 255, 240));
  return right ? k : Mirrored(k);
}

}  // namespace kl::art
