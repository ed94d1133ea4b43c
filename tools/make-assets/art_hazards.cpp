// The falling things of the five worlds: icicle, rocket, coconut, pine cone and spiked trap.
#include <cmath>

#include "art.h"
#include "art_helpers.h"

namespace kl::art {

namespace {

// Paints the hazard that falls in a given world, one picture per canvas. DrawHammer makes the
// canvas, picks a painter by level and passes the canvas by reference, so the painter draws
// straight into what is returned. Later calls cover earlier ones, so the order of statements is
// the layering. Many positions are fixed pixels and others follow w or h, so another canvas size
// changes the proportions and does not simply scale the picture.
const Col kHazardInk = C(24, 20, 30);

// The points run down the right side to the tip and back up the left. The tip follows h while the
// shoulders stay at fixed heights down to 120, so h must exceed 123 for the tip to be the lowest
// point.
void Icicle(Canvas& k) {
  const float w = k.w, h = k.h, cx = w / 2;
  std::vector<std::pair<float, float>> pts = {{4, 2},      {w - 4, 2},    {w - 10, 30},  {cx + 9, 70}, {cx + 4, 120},
                                              {cx, h - 3}, {cx - 5, 110}, {cx - 11, 62}, {12, 28}};
  FillOutlined(
      k, Polygon(pts), BoxOf(pts),
      [=](float x, float y) {
        // The ramp reaches 0 at x = 4 and 1 at x = w - 4, the two top corners; the clamp stops
        // colours running past either end.
        Col c = Mix(C(235, 250, 255), C(120, 190, 235), std::clamp((x - 4) / (w - 8), 0.0f, 1.0f));
        return Mix(c, C(170, 220, 250), y / h * 0.5f);
      },
      C(60, 110, 160), 1.5f);
  Line(k, cx - 8, 12, cx - 3, 100, 3, Alpha(C(255, 255, 255), 0.85f));
  Line(k, 10, 6, w - 10, 6, 4, C(250, 252, 255));
  k.Fill(Circle(cx + 1, h - 10, 2), BoxAround(cx, h - 10, 3, 3), C(255, 255, 255));
}

void Rocket(Canvas& k) {
  const float w = k.w, h = k.h, cx = w / 2;
  // Exhaust trailing upwards, since the rocket dives nose first.
  k.Fill(Ellipse(cx, 18, 11, 22), {cx - 12, 0, cx + 12, 40}, Vertical(0, C(255, 240, 120, 0.3f), 40, C(255, 120, 30)));
  // The paler core goes over the flame, and both come before the body, which then hides their
  // lower ends.
  k.Fill(Ellipse(cx, 26, 6, 14), {cx - 7, 10, cx + 7, 40}, C(255, 250, 200));
  // Fins at the tail (top) and the body.
  Poly(k, {{cx - 14, 48}, {2, 30}, {4, 66}, {cx - 14, 78}}, Flat(C(200, 40, 40)));
  Poly(k, {{cx + 14, 48}, {w - 2, 30}, {w - 4, 66}, {cx + 14, 78}}, Flat(C(170, 30, 30)));
  // The ellipse is as wide as the rectangle, so they join without a step. Its lower half forms the
  // nose, ending at 120 + 36 = 156, hence the box down to 157.
  const Sdf body = Union(Rect(cx - 14, 38, cx + 14, 120, 4), Ellipse(cx, 120, 14, 36));
  FillOutlined(
      k, body, {cx - 15, 37, cx + 15, 157},
      [=](float x, float) {
        // t goes from 0 to 1 across the 28 px body. Brightness peaks at 1.15 where t = 0.35 and
        // drops to 0.76 at the right edge, which makes the tube look round.
        const float t = (x - cx + 14) / 28;
        return Shade(C(225, 228, 236), 1.15f - 0.6f * std::abs(t - 0.35f));
      },
      kHazardInk, 1.5f);
  // Cutting the same body shape at y = 122 keeps the red nose exactly on the hull's contour.
  k.Fill(Intersect(body, Rect(0, 122, w, h)), {cx - 15, 120, cx + 15, 157},
         [=](float x, float) { return Shade(C(220, 40, 40), 1.1f - 0.5f * std::abs((x - cx) / 14)); });
  k.Fill(Rect(cx - 14, 36, cx + 14, 44, 2), {cx - 15, 35, cx + 15, 45}, C(90, 90, 100));
  FillOutlined(k, Circle(cx, 82, 8), BoxAround(cx, 82, 9, 9), Lit(C(80, 170, 230), cx - 3, 79, 12), C(60, 60, 70), 2);
  Line(k, 4, 66, 4, 30, 2, C(140, 20, 20));
}

void Coconut(Canvas& k) {
  // Measured from the bottom: radius 57 plus a rim of 2 ends at h - 1. The frond reaches up to cy
  // - 80, so h below 140 would cut it off.
  const float w = k.w, h = k.h, cx = w / 2, cy = h - 60;
  // Speed lines above it.
  for (int i = 0; i < 3; ++i)
    Line(k, cx - 30 + i * 30, 8 + i * 6, cx - 30 + i * 30, 40 + i * 4, 3, Alpha(C(255, 255, 255), 0.9f));
  // A torn bit of frond still attached at the top.
  Poly(k, {{cx - 4, cy - 54}, {cx + 30, cy - 80}, {cx + 50, cy - 74}, {cx + 12, cy - 50}}, Flat(C(60, 140, 50)));
  Line(k, cx, cy - 52, cx + 46, cy - 76, 2, C(40, 100, 40));
  FillOutlined(
      k, Ellipse(cx, cy, 55, 57), BoxAround(cx, cy, 56, 58),
      [=](float x, float y) {
        // Dividing x by 3 but y by 9 makes the noise change faster across than down, which draws
        // it out into upright fibres.
        const float fib = 0.75f + 0.35f * Fbm(x / 3, y / 9, 60, 3);
        return Shade(Lit(C(130, 84, 46), cx - 22, cy - 26, 100, 1.3f, 0.5f)(x, y), fib);
      },
      C(40, 24, 14), 2);
  for (float ex : {cx - 14, cx + 14}) k.Fill(Ellipse(ex, cy - 30, 6, 7), BoxAround(ex, cy - 30, 7, 8), C(50, 30, 18));
  k.Fill(Ellipse(cx, cy - 14, 6, 7), BoxAround(cx, cy - 14, 7, 8), C(50, 30, 18));
  (void)w;
}

void PineCone(Canvas& k) {
  const float w = k.w, h = k.h, cx = w / 2;
  Line(k, cx, 2, cx + 4, 30, 5, C(90, 60, 34));
  Poly(k, {{cx + 3, 12}, {cx + 30, 2}, {cx + 24, 14}}, Flat(C(50, 110, 50)));
  const float top = 24, bottom = h - 4, half = w / 2 - 6;
  // This dark cone shows through wherever the scales leave a gap.
  k.Fill(Ellipse(cx, (top + bottom) / 2, half, (bottom - top) / 2), {cx - half - 1, top, cx + half + 1, bottom},
         C(60, 36, 20));
  // Overlapping scales, drawn from the top row down.
  for (int row = 0; row < 9; ++row) {
    const float t = (row + 0.5f) / 9, y = top + 8 + t * (bottom - top - 16);
    // Half a sine wave gives the outline: about 0.50 of half in the first row, 0.99 in the middle
    // one and 0.24 in the last.
    const float span = half * std::sin(kPi * std::clamp(0.12f + t * 0.85f, 0.0f, 1.0f));
    // Rows alternate between 3 and 4 scales, so their joints do not line up.
    const int n = 3 + (row % 2);
    for (int i = 0; i < n; ++i) {
      const float sx = cx - span + (i + 0.5f) * (2 * span / n);
      // The extra 3 makes neighbours overlap by 6 px. With span 30 and n = 3, centres are 20 apart
      // and a scale is 26 wide.
      const float sw = span / n + 3, sh = 11;
      FillOutlined(k, Ellipse(sx, y, sw, sh), BoxAround(sx, y, sw + 1, sh + 1),
                   Vertical(y - sh, C(190, 130, 70), y + sh, C(110, 66, 34)), C(50, 30, 16), 1.3f);
    }
  }
}

void Trap(Canvas& k) {
  const float w = k.w, h = k.h, cx = w / 2;
  // Links start above the canvas so the chain seems to come from out of view. Even steps draw a
  // ring seen from the front and odd steps a link seen edge on; the last starts at 82 and runs
  // into the ring below.
  for (float y = -2; y < 86; y += 12) {
    if (int((y + 2) / 12) % 2)
      k.Fill(Rect(cx - 2, y, cx + 2, y + 14, 2), {cx - 3, y, cx + 3, y + 14}, C(150, 150, 160));
    else
      FillOutlined(k, Subtract(Ellipse(cx, y + 7, 6, 8), Ellipse(cx, y + 7, 3, 5)), BoxAround(cx, y + 7, 7, 9),
                   C(170, 170, 180), kHazardInk, 1);
  }
  FillOutlined(k, Subtract(Circle(cx, 92, 8), Circle(cx, 92, 4)), BoxAround(cx, 92, 9, 9), C(140, 140, 150), kHazardInk,
               1);
  // Drawn after the ring at y = 92, so the block covers the ring's lower edge.
  FillOutlined(
      k, Rect(3, 98, w - 3, 128, 4), {2, 97, w - 2, 129},
      [=](float x, float y) {
        return Shade(Vertical(98, C(120, 120, 132), 128, C(60, 60, 70))(x, y), 0.85f + 0.3f * Fbm(x / 5, y / 5, 61, 2));
      },
      kHazardInk, 1.5f);
  for (float rx : {10.0f, w - 10}) k.Fill(Circle(rx, 106, 2.5f), BoxAround(rx, 106, 3, 3), C(190, 190, 200));
  for (int i = 0; i < 5; ++i) {
    // Spreads five spikes evenly from 7 to w - 7; with w = 54 they stand at 7, 17, 27, 37 and 47.
    // Their bases start 1 px inside the block, which leaves no seam.
    const float sx = 7 + i * (w - 14) / 4;
    FillOutlined(k, Polygon({{sx - 5.5f, 127}, {sx + 5.5f, 127}, {sx, h - 3}}), {sx - 6, 127, sx + 6, h},
                 Vertical(127, C(220, 220, 230), h, C(140, 30, 30)), kHazardInk, 1);
  }
}

}  // namespace

Canvas DrawHammer(int level, int w, int h) {
  Canvas k(w, h);
  switch (level) {
    case 1:
      Icicle(k);
      break;
    case 2:
      Rocket(k);
      break;
    case 3:
      Coconut(k);
      break;
    case 4:
      PineCone(k);
      break;
    // Level 5 lands here, and so does any number without a case of its own.
    default:
      Trap(k);
  }
  return k;
}

}  // namespace kl::art
