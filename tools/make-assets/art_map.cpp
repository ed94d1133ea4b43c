// The level-select map with its five places, and the end picture of a won game.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "art.h"
#include "art_helpers.h"
#include "form/map_hot_areas.h"

namespace kl::art {

namespace {

// The rim colour passed to FillOutlined for the badges, the rocket and the dungeon's stonework, so
// that the outlined parts of the map match.
const Col kMapInk = C(50, 36, 26);

// The land: one big island with a rough coast and a bay cut into the south-east.
float LandDistance(float x, float y) {
  // Each term is a distance relative to an ellipse's own radii, not in pixels, and is negative
  // inside the ellipse. The thresholds DrawMap compares with, such as -0.03 and -0.08, are in
  // these same units.
  const float big = std::hypot((x - 600) / 560, (y - 310) / 290) - 1;
  // The sign is turned round here, so the max below cuts the bay out of the island, and the min
  // then adds the cape back as land. At (880, 505), before the noise, big is about -0.16, bay is 1
  // and cape about 0.90, so the result is 0.90: sea.
  const float bay = 1 - std::hypot((x - 880) / 130, (y - 505) / 100);
  const float cape = std::hypot((x - 1060) / 95, (y - 495) / 60) - 1;
  float d = std::min(std::max(big, bay), cape);
  // The noise is added after the shapes are joined, so the island, bay and cape share one ragged
  // coast.
  return d + (Fbm(x / 60, y / 60, 80, 4) - 0.5f) * 0.18f;
}

// Here wd is half the width of the foot, and base is the y of the foot, with the peak at base -
// hgt because y grows downwards.
void Mountain(Canvas& k, float x, float base, float hgt, float wd) {
  Poly(k, {{x - wd, base}, {x, base - hgt}, {x + wd, base}},
       [=](float px, float) { return px < x ? C(150, 140, 130) : C(110, 100, 96); });
  // The snow's outer corners sit exactly on the slopes: at 0.68 of the height, the mountain's half
  // width has shrunk to 0.32 of wd. Change one of the two numbers and the other must follow. The
  // two inner points at different heights make the lower edge jagged.
  Poly(k,
       {{x - wd * 0.32f, base - hgt * 0.68f},
        {x, base - hgt},
        {x + wd * 0.32f, base - hgt * 0.68f},
        {x + wd * 0.1f, base - hgt * 0.6f},
        {x - wd * 0.1f, base - hgt * 0.7f}},
       Flat(C(250, 252, 255)));
}

// The two triangles overlap between 12 * s and 20 * s above the base, and the tree stands 26 * s
// tall, about 31 pixels at the forest's scale of 1.2. The trunk goes first so that the lower
// branches cover its top.
void MapPine(Canvas& k, float x, float base, float s) {
  Line(k, x, base, x, base - 6 * s, 2 * s, C(90, 60, 40));
  Tri(k, x - 9 * s, base - 4 * s, x + 9 * s, base - 4 * s, x, base - 20 * s, Flat(C(40, 110, 60)));
  Tri(k, x - 7 * s, base - 12 * s, x + 7 * s, base - 12 * s, x, base - 26 * s, Flat(C(50, 130, 70)));
}

// The journey across the map, first stop first: the cave, whose level ends the game when it is
// completed, is the last. The badges number the places in this order and the path joins them so.
constexpr int kJourney[kLevelCount] = {4, 3, 2, 5, 1};

// Turns a level number into its place on the journey, counted from 1: level 4 gives 1 and level 1
// gives 5.
int StopOf(int level) {
  for (int i = 0; i < kLevelCount; ++i)
    if (kJourney[i] == level) return i + 1;
  // A level that is not on the journey gives 0, which Badge would draw as the digit 0.
  return 0;
}

// A place's badge, with its stop on the journey, near (x, y) but wholly inside the place's hot
// area, so that the pointer turns into the hand over all of it.
constexpr float kBadgeRadius = 13, kBadgeRim = 2;
// The hot area must be at least 30 pixels wide and high, twice the radius with its rim, because
// std::clamp needs its lower bound not to exceed its upper one.
void Badge(Canvas& k, const HotArea& a, float x, float y) {
  const float r = kBadgeRadius + kBadgeRim;
  x = std::clamp(x, a.xFrom + r, a.xTo - r);
  y = std::clamp(y, a.yFrom + r, a.yTo - r);
  FillOutlined(k, Circle(x, y, kBadgeRadius), BoxAround(x, y, 14, 14), Lit(C(250, 235, 190), x - 4, y - 4, 20), kMapInk,
               kBadgeRim);
  // With cells of 3 pixels the digit is 9 wide and 15 high, so half of each is taken off to centre
  // it on the badge.
  Digit(k, StopOf(a.level), x - 4.5f, y - 7.5f, 3, C(120, 30, 20));
}

// A finish flag, chequered, on the last place of the journey.
void FinishFlag(Canvas& k, float x, float base) {
  Line(k, x, base, x, base - 40, 2.5f, C(60, 45, 35));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      // Cells are 6 by 5 pixels, starting one pixel right of the pole. An even r + c gives white,
      // so the corner at the top of the pole is white.
      const float fx = x + 1 + c * 6.0f, fy = base - 40 + r * 5.0f;
      k.Fill(Rect(fx, fy, fx + 6, fy + 5), {fx, fy, fx + 6, fy + 5}, (r + c) % 2 ? C(30, 30, 30) : C(250, 250, 250));
    }
}

void CavePlace(Canvas& k, const HotArea& a) {
  const float cx = (a.xFrom + a.xTo) / 2.0f, cy = (a.yFrom + a.yTo) / 2.0f;
  Mountain(k, cx - 70, cy + 30, 80, 55);
  Mountain(k, cx + 70, cy + 30, 90, 60);
  // The middle mountain is painted after the side ones so that it stands in front of them, and the
  // mouth is then cut into it.
  Mountain(k, cx, cy + 32, 120, 75);
  // The cave's mouth, with icicles.
  k.Fill(Union(Rect(cx - 22, cy, cx + 22, cy + 28), Circle(cx, cy, 22)), {cx - 23, cy - 23, cx + 23, cy + 28},
         C(20, 26, 44));
  // The tops step down by 3 pixels for each place away from the middle, following the arch, while
  // the tips all end at cy - 2. The middle icicle is therefore 12 pixels long and the outer ones
  // 6.
  for (int i = 0; i < 5; ++i)
    Tri(k, cx - 16 + i * 8, cy - 14 + std::abs(i - 2) * 3.0f, cx - 12 + i * 8, cy - 14 + std::abs(i - 2) * 3.0f,
        cx - 14 + i * 8, cy - 2, Flat(C(200, 240, 255)));
  Glow(k, cx, cy + 10, 18, Alpha(C(120, 220, 255), 0.6f));
  FinishFlag(k, cx + 4, cy - 86);
  Badge(k, a, cx + 11, cy + 6);
}

void SpacePlace(Canvas& k, const HotArea& a) {
  // The scene is measured up from the bottom of the hot area, not from its centre, so the pad
  // keeps its place if the area's height changes.
  const float cx = (a.xFrom + a.xTo) / 2.0f, by = a.yTo - 8.0f;
  k.Fill(Ellipse(cx, by, 62, 14), BoxAround(cx, by, 63, 15), C(140, 140, 150));
  k.Fill(Ellipse(cx, by - 2, 50, 9), BoxAround(cx, by, 51, 10), C(170, 170, 180));
  // The rocket on its pad, and a dish.
  Poly(k, {{cx - 20, by - 4}, {cx - 10, by - 30}, {cx - 10, by - 4}}, Flat(C(200, 40, 40)));
  Poly(k, {{cx + 20, by - 4}, {cx + 10, by - 30}, {cx + 10, by - 4}}, Flat(C(170, 30, 30)));
  // The fins are already painted, so the hull and its rim cover their inner edges. The union of
  // the rectangle and the ellipse gives one outline with no seam at the nose.
  FillOutlined(k, Union(Rect(cx - 10, by - 70, cx + 10, by - 4, 3), Ellipse(cx, by - 70, 10, 24)),
               {cx - 11, by - 95, cx + 11, by - 3}, Lit(C(235, 235, 245), cx - 4, by - 70, 30), kMapInk, 1.5f);
  k.Fill(Circle(cx, by - 58, 5), BoxAround(cx, by - 58, 6, 6), C(70, 160, 230));
  // The same ellipse as the hull's nose, cut off at by - 80, so the red tip fits the outline
  // exactly. The wide rectangle serves only as a horizontal cut; a change to the nose above must
  // be repeated here.
  k.Fill(Intersect(Ellipse(cx, by - 70, 10, 24), Rect(0, 0, 2000, by - 80)), {cx - 11, by - 95, cx + 11, by - 79},
         C(220, 40, 40));
  Line(k, cx + 38, by - 6, cx + 38, by - 26, 3, C(120, 120, 130));
  // Taking away a circle shifted up and to the right leaves a crescent, a dish that opens to the
  // upper right.
  k.Fill(Subtract(Circle(cx + 44, by - 34, 14), Circle(cx + 50, by - 40, 13)), BoxAround(cx + 44, by - 34, 15, 15),
         C(220, 220, 230));
  for (int i = 0; i < 6; ++i) Sparkle4(k, cx - 40 + i * 17, by - 90 + (i % 3) * 12, 3);
  Badge(k, a, cx - 31, by - 62);
}

void BeachPlace(Canvas& k, const HotArea& a) {
  const float cx = (a.xFrom + a.xTo) / 2.0f, cy = (a.yFrom + a.yTo) / 2.0f;
  k.Fill(Ellipse(cx + 10, cy + 18, 60, 22), BoxAround(cx + 10, cy + 18, 61, 23), C(240, 215, 150));
  // A palm tree and a beach umbrella.
  for (int i = 0; i < 10; ++i) {
    // The trunk is a row of circles whose sideways step grows with t squared, so it bends more
    // towards the top. At t = 1 it reaches (cx - 2, cy - 26), where the fronds below begin.
    const float t = i / 9.0f;
    k.Fill(Circle(cx - 12 + 10 * t * t, cy + 20 - 46 * t, 3.5f - t),
           BoxAround(cx - 12 + 10 * t * t, cy + 20 - 46 * t, 5, 5), C(130, 90, 50));
  }
  for (int i = 0; i < 5; ++i) {
    // The angles run from about -163 to -21 degrees, a fan over the top. The flattened sine and
    // the added 8 make the fronds droop: the middle one ends about 2 pixels below the crown and
    // the outer ones about 9.
    const float ang = -kPi + 0.3f + i * 0.62f;
    Line(k, cx - 2, cy - 26, cx - 2 + std::cos(ang) * 24, cy - 22 + std::sin(ang) * 10 + 8, 5, C(50, 150, 60));
  }
  Line(k, cx + 26, cy + 24, cx + 26, cy - 6, 2, C(90, 80, 70));
  // The rectangle removes the lower half of the circle. The stripes are counted from cx + 8, the
  // canopy's left edge, so its 36 pixels hold six stripes of 6, red first.
  k.Fill(Subtract(Circle(cx + 26, cy - 4, 18), Rect(cx, cy - 4, cx + 60, cy + 30)), BoxAround(cx + 26, cy - 12, 19, 10),
         [=](float x, float) { return int((x - cx - 8) / 6) % 2 ? C(240, 240, 240) : C(220, 50, 50); });
  Badge(k, a, cx + 10, cy + 17);
}

void ForestPlace(Canvas& k, const HotArea& a) {
  const float cx = (a.xFrom + a.xTo) / 2.0f, cy = (a.yFrom + a.yTo) / 2.0f;
  // A fixed seed, so the wood comes out the same on each run.
  Rng rng(81);
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 5; ++i) {
      // Odd rows move over by half the spacing of 24. Rows go from the top downwards, so nearer
      // trees are painted over those behind.
      const float x = cx - 48 + i * 24 + (row % 2) * 12 + rng.Range(-4, 4), y = cy - 18 + row * 20;
      MapPine(k, x, y, 1.2f);
    }
  Badge(k, a, cx + 15, cy + 26);
}

void DungeonPlace(Canvas& k, const HotArea& a) {
  // The towers and keep stretch between top and base with the hot area's height. The 6 pixels left
  // above top make room for the flagpole, which rises 4 above it.
  const float cx = (a.xFrom + a.xTo) / 2.0f, top = a.yFrom + 6.0f, base = a.yTo - 2.0f;
  auto stone = [](float x, float y) { return Shade(C(90, 84, 96), 0.8f + 0.35f * Fbm(x / 5, y / 5, 82, 2)); };
  // Two side towers, a tall keep, battlements, barred windows, a dark gate.
  for (int s : {-1, 1}) {
    const float tx = cx + s * 30;
    FillOutlined(k, Rect(tx - 12, top + 60, tx + 12, base), {tx - 13, top + 59, tx + 13, base}, stone, kMapInk, 1.5f);
    Poly(k, {{tx - 15, top + 61}, {tx, top + 34}, {tx + 15, top + 61}}, Flat(C(80, 40, 90)));
  }
  FillOutlined(k, Rect(cx - 18, top + 14, cx + 18, base), {cx - 19, top + 13, cx + 19, base}, stone, kMapInk, 1.5f);
  // The four battlements are 6 wide and 10 apart, so the outer ones line up with the keep's sides.
  // They reach one pixel into the keep to cover its rim where they join it.
  for (int i = 0; i < 4; ++i)
    FillOutlined(k, Rect(cx - 18 + i * 10, top + 6, cx - 12 + i * 10, top + 15),
                 {cx - 19 + i * 10, top + 5, cx - 11 + i * 10, top + 16}, stone, kMapInk, 1);
  k.Fill(Union(Rect(cx - 9, base - 22, cx + 9, base), Circle(cx, base - 22, 9)), {cx - 10, base - 32, cx + 10, base},
         C(20, 14, 20));
  for (float wy : {top + 30, top + 60}) {
    k.Fill(Rect(cx - 5, wy, cx + 5, wy + 14, 4), {cx - 6, wy, cx + 6, wy + 14}, C(255, 170, 60));
    Line(k, cx, wy, cx, wy + 14, 1.5f, C(30, 20, 20));
  }
  Line(k, cx, top + 14, cx, top - 4, 1.5f, C(60, 50, 40));
  Poly(k, {{cx, top - 4}, {cx + 16, top}, {cx, top + 4}}, Flat(C(40, 20, 40)));
  Badge(k, a, cx - 25, base - 18);
}

// Capital letters, five by seven, for the words of the end picture.
const char* Glyph(char c) {
  // Each glyph is read row by row, five characters to a row, so a new letter needs exactly 35
  // characters. Lower-case letters are not known here.
  switch (c) {
    case 'A':
      return ".###.#...##...#######...##...##...#";
    case 'E':
      return "######....#....####.#....#....#####";
    case 'G':
      return ".####.#....#....#.###...##...#.####";
    case 'H':
      return "#...##...##...#######...##...##...#";
    case 'I':
      return ".###...#....#....#....#....#...###.";
    case 'M':
      return "#...###.###.#.##...##...##...##...#";
    case 'N':
      return "#...###..##.#.##..###...##...##...#";
    case 'O':
      return ".###.#...##...##...##...##...#.###.";
    case 'R':
      return "####.#...##...#####.#.#..#..#.#...#";
    case 'S':
      return ".#####....#.....###.....#....#####.";
    case 'T':
      return "#####..#....#....#....#....#....#..";
    case 'U':
      return "#...##...##...##...##...##...#.###.";
    case 'V':
      return "#...##...##...##...#.#.#..#.#...#..";
    case 'W':
      return "#...##...##...##.#.##.#.##.#.#.#.#.";
    case 'Y':
      return "#...##...#.#.#...#....#....#....#..";
    default:
      return nullptr;  // a space
  }
}

// Words in those letters, centred on cx, each square of a letter s pixels, with a dark edge so
// that they read over the fireworks.
void Words(Canvas& k, const char* text, float cx, float top, float s, Col ink) {
  const float advance = 6 * s;
  // The gap after the last letter is not counted, or the text would sit too far left. Twelve
  // characters at s = 7 take 12 * 42 - 7 = 497 pixels, so they start 248.5 left of cx.
  float x = cx - (std::strlen(text) * advance - s) / 2;
  for (const char* c = text; *c; ++c, x += advance) {
    const char* g = Glyph(*c);
    // The loop's own step still moves x on, so a skipped character leaves a blank of full width.
    if (!g) continue;
    for (int pass = 0; pass < 2; ++pass)
      for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col) {
          // The whole letter's edge is painted in the first pass and its ink in the second; in a
          // single pass the edge of one square would darken the ink of its neighbour.
          if (g[r * 5 + col] != '#') continue;
          const float px = x + col * s, py = top + r * s, e = pass == 0 ? s * 0.35f : 0;
          k.Fill(Rect(px - e, py - e, px + s + e, py + s + e, pass == 0 ? e : 0),
                 {px - e, py - e, px + s + e, py + s + e}, pass == 0 ? C(20, 10, 30, 0.85f) : ink);
        }
  }
}

}  // namespace

void Sparkle4(Canvas& k, float x, float y, float r) {
  Poly(k, {{x, y - r}, {x + r * 0.3f, y}, {x, y + r}, {x - r * 0.3f, y}}, Flat(C(255, 250, 200)));
  Poly(k, {{x - r, y}, {x, y + r * 0.3f}, {x + r, y}, {x, y - r * 0.3f}}, Flat(C(255, 250, 200)));
}

void Digit(Canvas& k, int d, float x, float y, float s, Col c) {
  static const char* glyphs[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                   "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                   "111101111101111", "111101111001111"};
  // Rows of three cells, top to bottom. Only the last decimal digit of d is drawn, and d must not
  // be negative, since % keeps the sign and would index before the table.
  const char* g = glyphs[d % 10];
  for (int r = 0; r < 5; ++r)
    for (int col = 0; col < 3; ++col)
      if (g[r * 3 + col] == '1')
        k.Fill(Rect(x + col * s, y + r * s, x + (col + 1) * s, y + (r + 1) * s),
               {x + col * s, y + r * s, x + (col + 1) * s, y + (r + 1) * s}, c);
}

Canvas DrawMap(int w, int h) {
  // The land, compass and hot areas have fixed pixel positions, so another w or h crops the map or
  // adds sea rather than scaling it.
  Canvas k(w, h);
  k.Wash(Whole(k), [](float x, float y) {
    const float d = LandDistance(x, y);
    if (d > 0) {  // sea, darker away from the coast, with little wave marks
      Col sea = Mix(C(120, 190, 210), C(50, 110, 160), std::clamp(d * 3, 0.0f, 1.0f));
      // The product of two sines passes 0.93 only where both are near a peak or both near a
      // trough, which gives small separate marks. The test on d keeps them off the shoreline.
      const float wave = std::sin(x / 7 + std::sin(y / 11) * 2) * std::sin(y / 5);
      if (wave > 0.93f && d > 0.04f) sea = Mix(sea, C(230, 245, 250), 0.6f);
      return sea;
    }
    if (d > -0.03f) return Mix(C(240, 220, 160), C(220, 200, 140), Fbm(x / 4, y / 4, 83, 2));
    const float n = Fbm(x / 90, y / 90, 84, 4);
    Col land = Mix(C(150, 190, 100), C(110, 160, 80), n);
    // The rock fades in upwards from y = 260 to its limit of 0.8 at y = 164, and leftwards from x
    // = 560 to 420. The noise n shifts that second border so that it does not run straight.
    land = Mix(land, C(170, 165, 140),
               std::clamp((260 - y) / 120, 0.0f, 0.8f) *
                   std::clamp((560 - x + 60 * n) / 140, 0.0f, 1.0f));  // rocky north-west
    return Shade(land, 0.92f + 0.16f * Fbm(x / 12, y / 12, 85, 2));
  });
  // The path from place to place, in the journey's order.
  for (int i = 0; i + 1 < kLevelCount; ++i) {
    // Indexing by level - 1 relies on kHotAreas being in level order, starting with level 1.
    const HotArea& a = kHotAreas[kJourney[i] - 1];
    const HotArea& b = kHotAreas[kJourney[i + 1] - 1];
    const float ax = (a.xFrom + a.xTo) / 2.0f, ay = (a.yFrom + a.yTo) / 2.0f, bx = (b.xFrom + b.xTo) / 2.0f,
                by = (b.yFrom + b.yTo) / 2.0f;
    // The control point is moved sideways from the midpoint by a fifth of the distance. From (100,
    // 100) to (300, 100) it is (200, 60), and the curve's middle passes through (200, 80).
    const float mx = (ax + bx) / 2 + (by - ay) * 0.2f, my = (ay + by) / 2 - (bx - ax) * 0.2f;
    // Every second fortieth of the curve is drawn, which makes 20 dashes. The places are painted
    // later and cover the ends that run to their centres.
    for (int s = 0; s < 40; s += 2) {
      auto at = [&](float t, float& x, float& y) {
        x = (1 - t) * (1 - t) * ax + 2 * (1 - t) * t * mx + t * t * bx;
        y = (1 - t) * (1 - t) * ay + 2 * (1 - t) * t * my + t * t * by;
      };
      float x0, y0, x1, y1;
      at(s / 40.0f, x0, y0);
      at((s + 1) / 40.0f, x1, y1);
      Line(k, x0, y0, x1, y1, 3, C(140, 60, 40, 0.8f));
    }
  }
  // Scattered hills, trees and rocks so the land is not bare.
  Rng rng(86);
  for (int i = 0; i < 90; ++i) {
    // Both numbers are drawn before any test, and nothing later in the loop draws more, so moving
    // a hot area does not shift the other trees and hills.
    const float x = rng.Range(40, w - 40), y = rng.Range(40, h - 40);
    // Well inside the beach, which ends at -0.03, so that nothing stands on the sand.
    if (LandDistance(x, y) > -0.08f) continue;
    bool nearPlace = false;
    for (const HotArea& a : kHotAreas)
      nearPlace |= x > a.xFrom - 90 && x < a.xTo + 90 && y > a.yFrom - 80 && y < a.yTo + 60;
    if (nearPlace || (x > 320 && x < 470 && y < 110)) continue;
    if (i % 3)
      MapPine(k, x, y, 0.8f);
    else
      k.Fill(Subtract(Ellipse(x, y, 22, 12), Rect(x - 30, y, x + 30, y + 20)), BoxAround(x, y - 6, 23, 7),
             C(120, 170, 90));
  }
  for (const HotArea& a : kHotAreas) {
    switch (a.level) {
      case 1:
        CavePlace(k, a);
        break;
      case 2:
        SpacePlace(k, a);
        break;
      case 3:
        BeachPlace(k, a);
        break;
      case 4:
        ForestPlace(k, a);
        break;
      // Level 5 comes here, and so would any level without a case of its own.
      default:
        DungeonPlace(k, a);
    }
  }
  // A compass rose in the south-west sea.
  const float cx = 90, cy = 540;
  k.Fill(Circle(cx, cy, 34), BoxAround(cx, cy, 35, 35), C(240, 230, 200, 0.8f));
  Poly(k, {{cx, cy - 44}, {cx + 8, cy}, {cx, cy + 44}, {cx - 8, cy}}, Flat(C(120, 40, 30)));
  Poly(k, {{cx - 44, cy}, {cx, cy + 8}, {cx + 44, cy}, {cx, cy - 8}}, Flat(C(60, 50, 40)));
  k.Fill(Circle(cx, cy, 5), BoxAround(cx, cy, 6, 6), C(240, 200, 80));
  // An old parchment edge.
  k.Wash(Whole(k), [=](float x, float y) {
    // The distance to the nearest edge: the brown is 0.7 opaque at the border, 0.35 at 13 pixels
    // in and gone at 26. It is washed on last so that it lies over everything.
    const float e = std::min({x, y, w - x, h - y});
    return Alpha(C(90, 60, 30), std::clamp(1 - e / 26, 0.0f, 1.0f) * 0.7f);
  });
  return k;
}

// Fireworks over a dark night and a golden cup for the winner, and the words that say it is over.
Canvas DrawEnd(int w, int h) {
  Canvas k(w, h);
  Rng rng(90);
  k.Wash(Whole(k), Vertical(0, C(2, 2, 10), h, C(16, 10, 30)));
  for (int i = 0; i < 300; ++i) {
    // One draw a statement: the order of a call's arguments is the compiler's to choose.
    const float x = rng.Range(0, w), y = rng.Range(0, h), a = rng.Range(0.3f, 0.9f), r = rng.Range(0.5f, 1.3f);
    k.Fill(Circle(x, y, r), BoxAround(x, y, 2, 2), Alpha(C(255, 255, 255), a));
  }
  const Col colours[5] = {C(255, 80, 80), C(90, 200, 255), C(255, 220, 80), C(140, 255, 120), C(230, 120, 255)};
  // Centre x, centre y and radius of each burst. There are six bursts and five colours, so the
  // last one repeats the first colour.
  const float bursts[6][3] = {{200, 150, 110}, {1000, 130, 120}, {420, 90, 70},
                              {820, 220, 90},  {120, 420, 80},   {1090, 430, 90}};
  for (int b = 0; b < 6; ++b) {
    const float bx = bursts[b][0], by = bursts[b][1], r = bursts[b][2];
    const Col c = colours[b % 5];
    Glow(k, bx, by, r * 0.9f, Alpha(c, 0.35f));
    for (int i = 0; i < 28; ++i) {
      const float a = i * 2 * kPi / 28;
      // Rays start at a quarter of the radius, leaving the middle to the glow.
      Line(k, bx + std::cos(a) * r * 0.25f, by + std::sin(a) * r * 0.25f, bx + std::cos(a) * r, by + std::sin(a) * r,
           2.2f, c);
      k.Fill(Circle(bx + std::cos(a) * r, by + std::sin(a) * r, 3),
             BoxAround(bx + std::cos(a) * r, by + std::sin(a) * r, 4, 4), Shade(c, 1.5f));
    }
  }
  // The cup.
  const float cx = w / 2.0f, cy = 330;
  // The light depends on canvas position, not on the shape being filled, so sharing this paint
  // makes the handles, bowl and stem look lit as one object.
  const Paint gold = Lit(C(240, 190, 40), cx - 40, cy - 60, 160, 1.4f, 0.5f);
  Glow(k, cx, cy, 220, Alpha(C(255, 220, 120), 0.35f));
  // The handles are rings painted before the bowl, which hides their inner sides.
  FillOutlined(k, Subtract(Ellipse(cx - 92, cy - 50, 34, 40), Ellipse(cx - 92, cy - 50, 20, 26)),
               BoxAround(cx - 92, cy - 50, 35, 41), gold, C(90, 60, 10), 2);
  FillOutlined(k, Subtract(Ellipse(cx + 92, cy - 50, 34, 40), Ellipse(cx + 92, cy - 50, 20, 26)),
               BoxAround(cx + 92, cy - 50, 35, 41), gold, C(90, 60, 10), 2);
  // The ellipse's bottom is at cy + 60, so the rectangle only cuts the flat brim at cy - 110. The
  // stem starts at cy + 55 to overlap the bowl.
  FillOutlined(k, Intersect(Ellipse(cx, cy - 90, 100, 150), Rect(cx - 100, cy - 110, cx + 100, cy + 60)),
               {cx - 101, cy - 111, cx + 101, cy + 61}, gold, C(90, 60, 10), 2.5f);
  FillOutlined(k, Rect(cx - 16, cy + 55, cx + 16, cy + 110), {cx - 17, cy + 54, cx + 17, cy + 111}, gold, C(90, 60, 10),
               2);
  FillOutlined(k, Rect(cx - 80, cy + 110, cx + 80, cy + 150, 8), {cx - 81, cy + 109, cx + 81, cy + 151},
               Lit(C(110, 60, 30), cx - 30, cy + 110, 120), C(40, 20, 10), 2);
  FillOutlined(k, Rect(cx - 40, cy + 120, cx + 40, cy + 140, 3), {cx - 41, cy + 119, cx + 41, cy + 141},
               C(240, 210, 120), C(90, 60, 10), 1.5f);
  // A hammer on the cup, the hero's emblem.
  FillOutlined(k, Rect(cx - 8, cy - 60, cx + 8, cy + 20, 3), {cx - 9, cy - 61, cx + 9, cy + 21}, C(255, 236, 150),
               C(150, 95, 15), 2);
  // The head comes after the handle and overlaps its top by 4 pixels, so the two join without a
  // gap.
  FillOutlined(k, Rect(cx - 40, cy - 90, cx + 40, cy - 56, 6), {cx - 41, cy - 91, cx + 41, cy - 55}, C(255, 240, 170),
               C(150, 95, 15), 2);
  Poly(k, {{cx - 70, cy - 100}, {cx - 50, cy - 100}, {cx - 60, cy + 10}, {cx - 72, cy - 20}},
       Flat(C(255, 250, 220, 0.5f)));
  for (int i = 0; i < 120; ++i) {
    // Half a turn is enough, because a short stroke looks the same when turned right round.
    const float x = rng.Range(0, w), y = rng.Range(0, h), a = rng.Range(0, kPi);
    Line(k, x, y, x + std::cos(a) * 6, y + std::sin(a) * 6, 3, colours[i % 5]);
  }
  // What the picture means, in words: the journey is over and won.
  Words(k, "YOU HAVE WON", cx, 22, 7, C(255, 225, 110));
  Words(k, "THE GAME IS OVER", cx, cy + 172, 5, C(240, 240, 250));
  return k;
}

}  // namespace kl::art
