// The five enemies: penguin, flying saucer, pirate, grizzly bear and bat.
#include <cmath>

#include "art.h"
#include "art_helpers.h"

namespace kl::art {

namespace {

// Paints one enemy on a new canvas by stacking simple shapes from back to front, so a later shape
// hides whatever it overlaps. DrawEnemy picks the painter by level and returns the canvas, which
// the painter has filled in through a reference. The painters share only the ink colour.
// Coordinates grow downwards from the top and are mostly fixed offsets from a centre line cx, so
// the figures do not scale with the canvas. Moving a call earlier or later can change what stays
// visible.
const Col kInk = C(20, 16, 24);

// The iris sits right of and slightly below the centre, so both eyes of a figure look to the
// right. At r = 6 its radius is 3.3 and its centre is 1.5 across and 0.6 down, which keeps it
// inside the white. The highlight overlaps the iris and so goes last.
void Eye(Canvas& k, float x, float y, float r, Col iris = C(30, 30, 40)) {
  FillOutlined(k, Circle(x, y, r), BoxAround(x, y, r + 1, r + 1), C(255, 255, 255), kInk, 1);
  k.Fill(Circle(x + r * 0.25f, y + r * 0.1f, r * 0.55f), BoxAround(x, y, r, r), iris);
  k.Fill(Circle(x + r * 0.05f, y - r * 0.25f, r * 0.2f), BoxAround(x, y, r, r), C(255, 255, 255));
}

void Penguin(Canvas& k) {
  const float w = k.w, h = k.h, cx = w / 2;
  // Flippers, body, white front.
  FillOutlined(k, Ellipse(cx - 36, 72, 10, 28), {cx - 50, 40, cx - 20, 104}, C(30, 34, 48), kInk);
  FillOutlined(k, Ellipse(cx + 36, 72, 10, 28), {cx + 20, 40, cx + 50, 104}, C(30, 34, 48), kInk);
  // Drawn after the flippers so that it hides their inner edges. The body ends at y = 110 whatever
  // the canvas height.
  FillOutlined(k, Ellipse(cx, 64, 34, 46), BoxAround(cx, 64, 35, 47), Lit(C(44, 50, 70), cx - 15, 30, 80), kInk, 2);
  k.Fill(Ellipse(cx, 74, 24, 34), BoxAround(cx, 74, 25, 35), Lit(C(245, 245, 250), cx - 8, 56, 50, 1.1f, 0.85f));
  // These lobes overlap the top of the belly patch in the same near-white, so face and front read
  // as one shape.
  k.Fill(Ellipse(cx - 9, 40, 11, 12), BoxAround(cx - 9, 40, 12, 13), C(245, 245, 250));
  k.Fill(Ellipse(cx + 9, 40, 11, 12), BoxAround(cx + 9, 40, 12, 13), C(245, 245, 250));
  Eye(k, cx - 9, 38, 6);
  Eye(k, cx + 9, 38, 6);
  // The inner end is 4 units lower than the outer one, which tilts the brow down towards the beak.
  Line(k, cx - 17, 28, cx - 5, 32, 3, kInk);  // a cross brow
  Line(k, cx + 17, 28, cx + 5, 32, 3, kInk);
  FillOutlined(k, Polygon({{cx - 8, 47}, {cx + 8, 47}, {cx, 58}}), {cx - 9, 46, cx + 9, 59}, C(250, 150, 30), kInk, 1);
  // A red scarf, and orange feet on the ground.
  FillOutlined(k, Rect(cx - 26, 58, cx + 26, 66, 4), {cx - 27, 57, cx + 27, 67}, C(210, 40, 40), kInk, 1);
  // The hanging end starts at y = 62, inside the band that runs from 58 to 66, so the two pieces
  // join.
  FillOutlined(k, Rect(cx + 10, 62, cx + 20, 84, 3), {cx + 9, 61, cx + 21, 85}, C(190, 30, 30), kInk, 1);
  // The feet are measured from the bottom edge but the body is not. At h = 112 they span y = 101
  // to 111 and overlap the body; a much taller canvas would leave a gap.
  FillOutlined(k, Ellipse(cx - 14, h - 6, 13, 5), BoxAround(cx - 14, h - 6, 14, 6), C(250, 150, 30), kInk, 1);
  FillOutlined(k, Ellipse(cx + 14, h - 6, 13, 5), BoxAround(cx + 14, h - 6, 14, 6), C(250, 150, 30), kInk, 1);
  (void)w;
}

void Saucer(Canvas& k) {
  // The dome is a full circle with everything from y = 56 down cut away. The disc drawn later
  // reaches up to about y = 46 and hides the straight cut, so the dome has to come first.
  const float w = k.w, cx = w / 2;
  // The pilot under a glass dome.
  FillOutlined(k, Subtract(Circle(cx, 56, 48), Rect(0, 56, w, 200)), {cx - 49, 7, cx + 49, 57}, C(150, 210, 230),
               C(60, 90, 110), 2);
  Line(k, cx - 12, 28, cx - 20, 12, 2.5f, C(60, 170, 60));
  Line(k, cx + 12, 28, cx + 20, 12, 2.5f, C(60, 170, 60));
  k.Fill(Circle(cx - 20, 12, 4), BoxAround(cx - 20, 12, 5, 5), C(255, 230, 60));
  k.Fill(Circle(cx + 20, 12, 4), BoxAround(cx + 20, 12, 5, 5), C(255, 230, 60));
  FillOutlined(k, Ellipse(cx, 42, 22, 19), BoxAround(cx, 42, 23, 20), Lit(C(90, 200, 80), cx - 8, 32, 30), kInk, 1.5f);
  k.Fill(Ellipse(cx - 9, 40, 7, 9), BoxAround(cx - 9, 40, 8, 10), C(10, 10, 20));
  k.Fill(Ellipse(cx + 9, 40, 7, 9), BoxAround(cx + 9, 40, 8, 10), C(10, 10, 20));
  k.Fill(Circle(cx - 7, 37, 2), BoxAround(cx - 7, 37, 3, 3), C(255, 255, 255));
  k.Fill(Circle(cx + 11, 37, 2), BoxAround(cx + 11, 37, 3, 3), C(255, 255, 255));
  Line(k, cx - 6, 53, cx + 6, 53, 2, kInk);
  // This glint follows the pilot so that the glass seems to lie in front of the head.
  k.Fill(Ellipse(cx - 20, 24, 10, 5), BoxAround(cx - 20, 24, 11, 6), C(235, 250, 255));
  // The disc with its rim of lights.
  FillOutlined(
      k, Ellipse(cx, 70, 146, 24), BoxAround(cx, 70, 147, 25),
      [=](float, float y) {
        // The upper side fades from y = 46 to 70, so y = 58 gives an even mix, and the clamp holds
        // the end colour from 70 to 74. The underside then fades over the 20 units down to the
        // lowest point of the disc at 94.
        const Col top = Mix(C(230, 234, 245), C(150, 156, 175), std::clamp((y - 46) / 24, 0.0f, 1.0f));
        return y < 74 ? top : Mix(C(110, 112, 130), C(70, 72, 90), (y - 74) / 20);
      },
      kInk, 2);
  Line(k, cx - 140, 72, cx + 140, 72, 2, C(80, 84, 100));
  for (int i = 0; i < 11; ++i) {
    // a runs from -1 to 1 in steps of 0.2; integer division would leave only -1, 0 and 1. The row
    // bows upwards: i = 0 lands at cx - 126, y = 80, and i = 5 at cx, y = 76.
    const float a = (i - 5) / 5.0f, lx = cx + a * 126, ly = 80 - 4 * (1 - a * a);
    const Col c = i % 2 ? C(255, 220, 60) : C(255, 90, 90);
    FillOutlined(k, Circle(lx, ly, 5), BoxAround(lx, ly, 6, 6), c, kInk, 1);
  }
  FillOutlined(k, Ellipse(cx, 96, 46, 12), BoxAround(cx, 96, 47, 13),
               Vertical(86, C(120, 255, 230), 108, C(40, 160, 170)), kInk, 1.5f);
  for (float lx : {cx - 30, cx, cx + 30})
    FillOutlined(k, Rect(lx - 4, 104, lx + 4, 114, 2), {lx - 5, 103, lx + 5, 115}, C(110, 112, 130), kInk, 1);
}

void Pirate(Canvas& k) {
  // The centre is fixed at 62, left of the middle on a wide canvas, because the blade reaches out
  // to cx + 84 = 146 on the right. The left arm needs only about 45 units.
  const float h = k.h, cx = 62;
  // Legs: one boot, one peg.
  FillOutlined(k, Rect(cx - 22, 96, cx - 4, h - 12), {cx - 23, 95, cx - 3, h}, C(60, 50, 90), kInk);
  FillOutlined(k, Rect(cx - 28, h - 16, cx - 2, h - 2, 4), {cx - 29, h - 17, cx - 1, h}, C(40, 30, 24), kInk);
  FillOutlined(k, Rect(cx + 4, 96, cx + 22, 112), {cx + 3, 95, cx + 23, 113}, C(60, 50, 90), kInk);
  // The peg starts at y = 110, two units inside the trouser leg above it, and is the part of this
  // leg that stretches with h.
  FillOutlined(k, Rect(cx + 9, 110, cx + 17, h - 2, 3), {cx + 8, 109, cx + 18, h}, C(150, 100, 55), kInk);
  // Striped shirt, coat tails, belt.
  FillOutlined(
      k, Rect(cx - 28, 56, cx + 28, 100, 8), {cx - 29, 55, cx + 29, 101},
      [](float, float y) { return int(y / 7) % 2 ? C(240, 240, 240) : C(200, 40, 40); }, kInk, 1.5f);
  FillOutlined(k, Rect(cx - 29, 86, cx + 29, 94), {cx - 30, 85, cx + 30, 95}, C(50, 34, 22), kInk, 1);
  FillOutlined(k, Rect(cx - 6, 85, cx + 6, 95, 2), {cx - 7, 84, cx + 7, 96}, C(240, 200, 60), kInk, 1);
  // Arms: the left one on the hip, the right one raising a cutlass.
  FillOutlined(k, Capsule(cx - 26, 62, cx - 38, 84, 7), {cx - 46, 54, cx - 18, 92}, C(230, 180, 140), kInk);
  FillOutlined(k, Capsule(cx + 24, 62, cx + 46, 50, 7), {cx + 16, 42, cx + 54, 70}, C(230, 180, 140), kInk);
  FillOutlined(k, Polygon({{cx + 48, 48}, {cx + 56, 44}, {cx + 84, 4}, {cx + 78, 20}}), {cx + 46, 2, cx + 86, 50},
               Vertical(4, C(245, 245, 255), 48, C(160, 165, 180)), kInk, 1.5f);
  // The guard comes last to cover the joint between the fist and the foot of the blade.
  FillOutlined(k, Rect(cx + 40, 46, cx + 60, 52, 2), {cx + 39, 45, cx + 61, 53}, C(230, 180, 50), kInk, 1);
  // Head with a big beard, an eye patch and a hat with a skull.
  FillOutlined(k, Circle(cx, 36, 20), BoxAround(cx, 36, 21, 21), Lit(C(240, 195, 155), cx - 6, 28, 30), kInk, 1.5f);
  FillOutlined(k, Polygon({{cx - 20, 38}, {cx + 20, 38}, {cx + 16, 58}, {cx, 68}, {cx - 16, 58}}),
               {cx - 21, 37, cx + 21, 69}, C(40, 28, 20), kInk, 1);
  k.Fill(Ellipse(cx, 47, 8, 3), BoxAround(cx, 47, 9, 4), C(160, 40, 40));
  Eye(k, cx + 7, 32, 4.5f);
  // The patch takes the place of the second eye, which is why Eye is called just once for this
  // figure.
  k.Fill(Circle(cx - 7, 32, 5.5f), BoxAround(cx - 7, 32, 6, 6), C(10, 10, 10));
  Line(k, cx - 20, 24, cx + 18, 38, 2, C(10, 10, 10));
  FillOutlined(k, Polygon({{cx - 34, 22}, {cx - 18, 2}, {cx, 8}, {cx + 18, 2}, {cx + 34, 22}, {cx, 16}}),
               {cx - 35, 1, cx + 35, 23}, C(30, 26, 34), kInk, 1.5f);
  k.Fill(Circle(cx, 11, 4), BoxAround(cx, 11, 5, 5), C(245, 245, 245));
  Line(k, cx - 5, 17, cx + 5, 13, 1.5f, C(245, 245, 245));
  Line(k, cx - 5, 13, cx + 5, 17, 1.5f, C(245, 245, 245));
}

void Bear(Canvas& k) {
  const float w = k.w, h = k.h, cx = w / 2;
  const Col fur = C(120, 78, 42), light = C(190, 140, 90);
  // Returns a paint function that holds its own copy of base, since the parameter is gone by the
  // time a pixel is painted. Dividing x by 3 and y by 5 stretches the noise vertically into
  // hair-like streaks, and a noise value of 0.5 leaves the colour unchanged. The noise depends on
  // canvas position, so the grain runs on from one body part to the next.
  auto furPaint = [=](Col base) {
    return [=](float x, float y) { return Shade(base, 0.85f + 0.3f * Fbm(x / 3, y / 5, 70, 3)); };
  };
  // Legs and feet.
  FillOutlined(k, Rect(cx - 40, 128, cx - 10, h - 1, 10), {cx - 41, 127, cx - 9, h}, furPaint(Shade(fur, 0.85f)), kInk);
  FillOutlined(k, Rect(cx + 10, 128, cx + 40, h - 1, 10), {cx + 9, 127, cx + 41, h}, furPaint(Shade(fur, 0.85f)), kInk);
  // Arms up with claws.
  for (int side : {-1, 1}) {
    const float sx = cx + side * 36, ex = cx + side * 62;
    // On the left side ex is smaller than sx, so min and max keep the box edges in order. The 13
    // is the capsule radius plus one.
    FillOutlined(k, Capsule(sx, 86, ex, 44, 12), {std::min(sx, ex) - 13, 31, std::max(sx, ex) + 13, 99}, furPaint(fur),
                 kInk);
    // The claws spread and lean outwards: on the right arm they start at cx + 56, 62 and 68 and
    // end at cx + 57, 64 and 71. Their lower ends lie inside the paw.
    for (int c = -1; c <= 1; ++c) Line(k, ex + c * 6, 34, ex + c * 7 + side * 2, 24, 3, C(240, 235, 220));
  }
  // Comes after the limbs to hide the shoulders and the tops of the legs.
  FillOutlined(k, Ellipse(cx, 104, 46, 50), BoxAround(cx, 104, 47, 51), furPaint(fur), kInk, 2);
  k.Fill(Ellipse(cx, 112, 28, 34), BoxAround(cx, 112, 29, 35), furPaint(light));
  // Head: ears, face, a wide roaring mouth.
  for (int side : {-1, 1}) {
    // The ears precede the head, which covers their lower inner parts.
    FillOutlined(k, Circle(cx + side * 24, 22, 11), BoxAround(cx + side * 24, 22, 12, 12), furPaint(fur), kInk);
    k.Fill(Circle(cx + side * 24, 22, 5), BoxAround(cx + side * 24, 22, 6, 6), C(200, 130, 110));
  }
  FillOutlined(k, Ellipse(cx, 44, 32, 28), BoxAround(cx, 44, 33, 29), furPaint(fur), kInk, 2);
  k.Fill(Ellipse(cx, 56, 18, 15), BoxAround(cx, 56, 19, 16), C(205, 160, 110));
  k.Fill(Ellipse(cx, 47, 7, 5), BoxAround(cx, 47, 8, 6), C(20, 14, 14));
  FillOutlined(k, Ellipse(cx, 62, 11, 8), BoxAround(cx, 62, 12, 9), C(130, 20, 30), kInk, 1);
  Tri(k, cx - 8, 56, cx - 4, 56, cx - 6, 62, Flat(C(255, 255, 245)));
  Tri(k, cx + 8, 56, cx + 4, 56, cx + 6, 62, Flat(C(255, 255, 245)));
  Eye(k, cx - 13, 36, 5, C(60, 20, 10));
  Eye(k, cx + 13, 36, 5, C(60, 20, 10));
  Line(k, cx - 22, 27, cx - 6, 32, 3.5f, kInk);
  Line(k, cx + 22, 27, cx + 6, 32, 3.5f, kInk);
  (void)w;
}

void Bat(Canvas& k) {
  const float w = k.w, cx = w / 2;
  for (int side : {-1, 1}) {
    // Starts with the upper edge, from shoulder to wing tip; the loop below adds the lower edge
    // back towards the body, closing the outline. The order of the points matters.
    std::vector<std::pair<float, float>> wing = {
        {cx + side * 12, 44}, {cx + side * 40, 18}, {cx + side * 70, 8}, {cx + side * 90, 30}};
    const int scallops = 4;
    for (int i = 0; i <= scallops; ++i) {
      const float t = float(i) / scallops;
      // Odd points hang 18 lower, which makes the ragged hem. On the right wing, i = 0 repeats the
      // tip at (cx + 90, 30), i = 1 gives (cx + 70.5, 58) and i = 4 ends by the body at (cx + 12,
      // 70).
      const float x = cx + side * (90 - t * 78), y = 30 + t * 40 + (i % 2 ? 18 : 0);
      wing.push_back({x, y});
    }
    FillOutlined(k, Polygon(wing), BoxOf(wing), Vertical(8, C(90, 60, 110), 90, C(50, 30, 64)), kInk, 1.5f);
    for (int i = 1; i < scallops; ++i) {
      const float t = float(i) / scallops;
      // The ribs fan out from the second point of the upper edge. Their ends follow the hem
      // without the extra 18, so the middle one meets a notch and the other two stop inside the
      // wing.
      Line(k, cx + side * 40, 18, cx + side * (90 - t * 78), 30 + t * 40, 2, C(40, 22, 50));
    }
  }
  FillOutlined(k, Ellipse(cx, 70, 20, 30), BoxAround(cx, 70, 21, 31), Lit(C(80, 56, 90), cx - 6, 56, 40), kInk, 1.5f);
  for (int side : {-1, 1})
    FillOutlined(k, Polygon({{cx + side * 4, 42}, {cx + side * 18, 40}, {cx + side * 16, 20}}),
                 {cx - 19, 19, cx + 19, 43}, C(80, 56, 90), kInk, 1);
  // The head covers the lower ends of the ears and the top of the body, so it follows both.
  FillOutlined(k, Circle(cx, 50, 15), BoxAround(cx, 50, 16, 16), Lit(C(96, 70, 106), cx - 4, 44, 24), kInk, 1.5f);
  for (int side : {-1, 1}) {
    k.Fill(Ellipse(cx + side * 6, 47, 4.5f, 3.5f), BoxAround(cx + side * 6, 47, 5, 4), C(255, 40, 30));
    k.Fill(Circle(cx + side * 6, 47, 1.5f), BoxAround(cx + side * 6, 47, 2, 2), C(255, 230, 120));
    Tri(k, cx + side * 3, 57, cx + side * 7, 57, cx + side * 5, 64, Flat(C(255, 255, 250)));
  }
  for (int side : {-1, 1}) Line(k, cx + side * 7, 98, cx + side * 9, 110, 3, C(40, 30, 40));
}

}  // namespace

// Any level outside 1 to 4 gives the bat. The size must suit the chosen figure: the saucer's disc
// alone is 292 units wide, and the bat's wings span 180.
Canvas DrawEnemy(int level, int w, int h) {
  Canvas k(w, h);
  switch (level) {
    case 1:
      Penguin(k);
      break;
    case 2:
      Saucer(k);
      break;
    case 3:
      Pirate(k);
      break;
    case 4:
      Bear(k);
      break;
    default:
      Bat(k);
  }
  return k;
}

}  // namespace kl::art
