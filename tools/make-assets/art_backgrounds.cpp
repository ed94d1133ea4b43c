// The five worlds behind the play: ice cave, space, beach, pine forest and dungeon.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "art_helpers.h"
#include "form/level_table.h"

namespace kl::art {

namespace {

// Paints a level's backdrop from code alone: a world chosen by level number, then a plate for the
// coin counter on top. A world starts from a full-canvas wash and adds shapes from far to near, so
// the order of statements is the order of depth. Scatter comes from an Rng with a fixed seed per
// scene, and its draws are used in sequence, so adding, removing or moving one draw shifts the
// random details that follow it. Most positions are absolute pixels laid out for one window size,
// with G as the line where the ground begins.
constexpr float G = kGroundLine;

// An ice cave: stalactites, glowing crystals, a frozen floor that meets the ground strip.
Canvas Cave(int w, int h) {
  Canvas k(w, h);
  Rng rng(11);
  // Rock, with a pale light far back in the middle.
  k.Wash(Whole(k), [&](float x, float y) {
    const float n = Fbm(x / 90, y / 60, 1, 5);
    Col c = Mix(C(14, 18, 38), C(36, 62, 96), std::clamp(y / G, 0.0f, 1.0f));
    c = Shade(c, 0.65f + n * 0.8f);
    // The light is an ellipse reaching 420 px sideways and 260 px up and down from (620, 300), and
    // zero beyond it. Squaring softens its rim: at (830, 300) light is 0.5, so the mix is 0.25 *
    // 0.55, about 0.14.
    const float light = std::max(0.0f, 1.0f - std::hypot((x - 620) / 420, (y - 300) / 260));
    return Mix(c, C(120, 190, 220), light * light * 0.55f);
  });
  // Far pillars, dark against the light.
  for (float px : {170.0f, 470.0f, 880.0f, 1100.0f}) {
    const float wd = rng.Range(40, 80);
    k.Fill(Rect(px - wd / 2, -10, px + wd / 2, G, 20), {px - wd, 0, px + wd, G},
           [&](float x, float y) { return Shade(C(22, 32, 56), 0.8f + 0.5f * Fbm(x / 30, y / 50, 7, 3)); });
  }
  // Glowing crystal clusters, growing from rock ledges on the back wall.
  for (int i = 0; i < 8; ++i) {
    // Declarators separated by commas are evaluated left to right, so cx takes its draw before cy.
    // The same two draws as arguments of one call would have no fixed order.
    const float cx = 80 + i * 150 + rng.Range(-30, 30), cy = rng.Range(250, 400);
    const Col tint = i % 3 == 0 ? C(170, 120, 255) : C(90, 230, 255);
    Glow(k, cx, cy - 14, 80, Alpha(tint, 0.4f));
    for (int j = 0; j < 5; ++j) {
      // Minus a quarter turn points up, since y grows downwards. The five crystals fan out 0.38
      // radians apart, the outer ones leaning about 0.76 before the jitter, and the middle one is
      // 1.3 times longer.
      const float a = -kPi / 2 + (j - 2) * 0.38f + rng.Range(-0.1f, 0.1f),
                  len = rng.Range(22, 46) * (j == 2 ? 1.3f : 1.0f), wd = rng.Range(5, 8);
      const float bx = cx + (j - 2) * 5, tx = bx + std::cos(a) * len, ty = cy + std::sin(a) * len;
      // (nx, ny) is at right angles to the crystal's direction and wd long, so wd is half the
      // crystal's width.
      const float nx = -std::sin(a) * wd, ny = std::cos(a) * wd;
      // The shoulder lies at three quarters of the length: the sides run parallel up to it and
      // then close in on the tip.
      const float mx = bx + std::cos(a) * len * 0.75f, my = cy + std::sin(a) * len * 0.75f;
      // The fill changes tone at the shoulder's x, which gives a bright left facet and a dull
      // right one.
      Poly(k, {{bx + nx, cy + ny}, {mx + nx, my + ny}, {tx, ty}, {mx - nx, my - ny}, {bx - nx, cy - ny}},
           [=](float x, float) { return x < mx ? Shade(tint, 1.5f) : Shade(tint, 0.85f); });
    }
    // The ledge is drawn after the crystals so that it hides their cut-off feet; the thin pale
    // ellipse that follows is the ice on its upper edge.
    k.Fill(Ellipse(cx, cy + 6, 34, 11), BoxAround(cx, cy + 6, 35, 12),
           [](float x, float y) { return Shade(C(40, 52, 80), 0.8f + 0.5f * Fbm(x / 6, y / 6, 14, 2)); });
    k.Fill(Ellipse(cx, cy + 1, 30, 4), BoxAround(cx, cy + 1, 31, 5), C(220, 240, 255));
  }
  // The ceiling, hung with stalactites tipped with ice.
  k.Wash({0, 0, float(w), 40}, [](float x, float y) {
    // Opaque down to y = 12, where 1.3 - y / 40 falls to 1, then thinning to 0.3 at y = 40, so the
    // rock melts into the wall behind.
    return Alpha(Shade(C(10, 12, 26), 0.8f + 0.4f * Fbm(x / 20, y / 10, 3, 3)), std::clamp(1.3f - y / 40, 0.0f, 1.0f));
  });
  for (int i = 0; i < 46; ++i) {
    // The range runs 10 px past both sides so that stalactites are also cut by the picture's
    // edges. Half the width is 14 to 22 percent of the length, which keeps long and short ones in
    // proportion.
    const float x = rng.Range(-10, w + 10), len = rng.Range(40, 170) * (i % 4 == 0 ? 1.4f : 1.0f),
                wd = len * rng.Range(0.14f, 0.22f);
    Poly(k, {{x - wd, -2}, {x + wd, -2}, {x + wd * 0.15f, len}, {x - wd * 0.1f, len}}, [=](float px, float py) {
      const Col rock = Shade(C(38, 50, 76), 0.8f + 0.6f * (px - x + wd) / (2 * wd));
      // Ice begins at 55 percent of the length and is nearly full at the tip: with len = 100, y =
      // 55 gives none, y = 77.5 about half and y = 100 about 0.99.
      return Mix(rock, C(190, 235, 255), std::clamp((py / len - 0.55f) * 2.2f, 0.0f, 1.0f));
    });
  }
  // Stalagmites and snow drifts at the foot of the back wall.
  for (int i = 0; i < 14; ++i) {
    const float x = rng.Range(0, w), hgt = rng.Range(40, 110), wd = hgt * 0.3f;
    Poly(k, {{x - wd, G}, {x + wd, G}, {x, G - hgt}}, Vertical(G - hgt, C(150, 200, 225), G, C(46, 70, 100)));
  }
  k.Wash({0, G - 46, float(w), G}, [](float x, float y) {
    // With noise from 0 to 1 the drift's top lies between G - 44 and G - 30, under the wash's
    // upper bound of G - 46. Raising the drifts means raising that bound too, or their crests are
    // cut flat.
    const float top = G - 30 - 14 * ValueNoise(x / 70, 0, 5);
    // A colour with zero alpha leaves what is already painted there.
    if (y < top) return Col{0, 0, 0, 0};
    return Mix(C(225, 245, 255), C(120, 170, 205), std::clamp((y - top) / 30, 0.0f, 1.0f));
  });
  // Falling snow specks in the light.
  for (int i = 0; i < 260; ++i) {
    // One draw a statement: the order of a call's arguments is the compiler's to choose.
    const float x = rng.Range(0, w), y = rng.Range(40, G - 10), a = rng.Range(0.3f, 0.8f), r = rng.Range(0.6f, 1.6f);
    k.Fill(Circle(x, y, r), BoxAround(x, y, 2, 2), Alpha(C(230, 245, 255), a));
  }
  return k;
}

// Deep space over a grey moon: stars, a nebula, a ringed planet, craters.
Canvas Space(int w, int h) {
  Canvas k(w, h);
  Rng rng(22);
  k.Wash(Whole(k), [](float x, float y) {
    Col c = Mix(C(4, 4, 14), C(18, 10, 44), y / 580);
    const float n = Fbm(x / 260, y / 180, 9, 5);
    const float m = Fbm(x / 120 + 7, y / 90, 13, 4);
    // Noise up to 0.52 leaves the sky bare, and the cap of 0.55 is reached at 0.77, so the nebula
    // forms separate clouds and the dark sky still shows through the thickest of them.
    c = Mix(c, C(120, 40, 140), std::clamp((n - 0.52f) * 2.2f, 0.0f, 0.55f));
    c = Mix(c, C(40, 90, 190), std::clamp((m - 0.55f) * 2.0f, 0.0f, 0.45f));
    return c;
  });
  for (int i = 0; i < 900; ++i) {
    // Nine stars in ten are meant to be small. Both branches take one more draw, so the choice of
    // size does not shift the sequence for later stars. Stars placed below the moon's horizon are
    // painted over later.
    const float x = rng.Range(0, w), y = rng.Range(0, 450),
                r = rng.Uniform() < 0.9f ? rng.Range(0.5f, 1.2f) : rng.Range(1.4f, 2.4f);
    const Col c = Mix(C(255, 255, 255), i % 5 == 0 ? C(170, 200, 255) : C(255, 230, 180), rng.Range(0, 0.5f));
    k.Fill(Circle(x, y, r), BoxAround(x, y, r + 1, r + 1), Alpha(c, rng.Range(0.5f, 1.0f)));
    // Just the largest of the big stars get a cross of rays.
    if (r > 2.0f) {
      Line(k, x - 7, y, x + 7, y, 0.8f, Alpha(c, 0.6f));
      Line(k, x, y - 7, x, y + 7, 0.8f, Alpha(c, 0.6f));
    }
  }
  // A ringed planet, its ring passing behind and in front.
  const float px = 260, py = 150, pr = 78;
  // Paints one half of the ring per call. The far half goes down before the planet and the near
  // half after it, which makes the ring seem to pass around the globe.
  auto ring = [&](bool front) {
    k.Wash(BoxAround(px, py, 170, 50), [=](float x, float y) {
      // The term (x - px) * 0.18 tilts the ring, its right side higher. The tilted ellipse of 165
      // by 34 reaches about 45 px above and below the centre, so the box's 50 holds it; a steeper
      // tilt needs a taller box.
      const float dx = (x - px) / 165, dy = (y - py + (x - px) * 0.18f) / 34;
      const float d = std::hypot(dx, dy);
      const bool inFront = y - py + (x - px) * 0.18f > 0;
      // d runs from 0 at the centre to 1 at the outer rim, and 0.62 is the inner rim.
      if (inFront != front || d < 0.62f || d > 1.0f) return Col{0, 0, 0, 0};
      const float band = 0.6f + 0.4f * std::sin(d * 60);
      return Alpha(C(230, 200, 150), 0.75f * band);
    });
  };
  ring(false);
  k.Fill(Circle(px, py, pr), BoxAround(px, py, pr, pr), [=](float x, float y) {
    // The same 0.18 slope lays the cloud bands parallel to the ring, and the noise makes them
    // waver.
    const float bands = std::sin((y - py + (x - px) * 0.18f) / 9 + Fbm(x / 40, y / 20, 4, 3) * 3);
    Col c = Mix(C(210, 150, 90), C(240, 210, 160), 0.5f + 0.5f * bands);
    // Light falls from the upper left, 35 px off the centre both ways. The planet's centre gets
    // 1.2 - 49.5 / 132.6, about 0.83, and the lower right rim about 0.24.
    const float lit = std::clamp(1.2f - std::hypot(x - px + 35, y - py + 35) / (pr * 1.7f), 0.15f, 1.0f);
    return Shade(c, lit);
  });
  ring(true);
  // A small blue moon and a far galaxy.
  k.Fill(Circle(760, 90, 26), BoxAround(760, 90, 27, 27), Lit(C(110, 160, 230), 750, 80, 40, 1.3f, 0.3f));
  k.Wash(BoxAround(1000, 240, 90, 50), [](float x, float y) {
    const float dx = (x - 1000) / 80, dy = (y - 240) / 30;
    const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    // The factor 2 on the angle makes two arms, and subtracting r * 7 winds them into a spiral.
    // The 0.35 in the next line keeps a haze between the arms.
    const float arm = 0.5f + 0.5f * std::cos(2 * a - r * 7);
    const float v = std::max(0.0f, 1.0f - r) * (0.35f + 0.65f * arm);
    return Alpha(C(220, 200, 255), std::min(1.0f, v * 1.2f));
  });
  Glow(k, 1000, 240, 22, C(255, 250, 230));
  // The moon's surface: a gentle horizon, craters, rocks.
  auto horizon = [](float x) { return 420 + 18 * std::sin(x / 210) + 10 * std::sin(x / 77 + 1); };
  // The horizon stays between y = 392 and 448, so starting at 380 leaves its crests whole.
  k.Wash({0, 380, float(w), G}, [&](float x, float y) {
    const float top = horizon(x);
    if (y < top) return Col{0, 0, 0, 0};
    const float n = Fbm(x / 30, y / 12, 31, 4);
    Col c = Mix(C(150, 150, 160), C(90, 90, 104), std::clamp((y - top) / (G - top), 0.0f, 1.0f));
    c = Shade(c, 0.8f + 0.4f * n);
    if (y - top < 2.5f) c = Shade(c, 1.3f);
    return c;
  });
  for (int i = 0; i < 14; ++i) {
    // The crater's top limit depends on its own column: at least 14 px below the horizon there, so
    // none hangs in the sky.
    const float cx = rng.Range(20, w - 20), cy = rng.Range(horizon(cx) + 14, G - 8);
    // Craters grow towards the viewer: at cy = 460 the factor is 0.5, so a drawn 30 becomes 15
    // wide and 4.5 high in radius. As cy is at least 406, the factor stays above zero.
    const float rx = rng.Range(14, 46) * (cy - 400) / 120, ry = rx * 0.3f;
    k.Fill(Ellipse(cx, cy, rx + 2, ry + 2), BoxAround(cx, cy, rx + 3, ry + 3), C(175, 175, 185));
    // The hollow sits 1 px lower than the pale ellipse under it, leaving a rim 3 px thick at the
    // top and 1 px at the bottom.
    k.Fill(Ellipse(cx, cy + 1, rx, ry), BoxAround(cx, cy, rx + 1, ry + 2),
           Vertical(cy - ry, C(60, 60, 72), cy + ry, C(125, 125, 138)));
  }
  // A little station on the surface with a lit window and an aerial.
  k.Fill(Ellipse(930, 430, 46, 32), {880, 395, 980, 430}, Lit(C(190, 195, 210), 915, 410, 60));
  k.Fill(Rect(890, 428, 972, 436), {888, 426, 974, 438}, C(120, 120, 135));
  k.Fill(Circle(930, 416, 8), BoxAround(930, 416, 9, 9), C(255, 210, 90));
  Glow(k, 930, 416, 26, Alpha(C(255, 200, 90), 0.6f));
  Line(k, 955, 404, 975, 370, 2, C(170, 170, 185));
  k.Fill(Circle(975, 368, 3.5f), BoxAround(975, 368, 5, 5), C(255, 70, 70));
  Glow(k, 975, 368, 14, C(255, 60, 60), 0.8f);
  return k;
}

// Draws a palm with its foot at (bx, by) and its crown at (bx + lean, by - height). It has its own
// generator, so the seed alone decides the fronds and the scene's sequence is left untouched.
void PalmTree(Canvas& k, float bx, float by, float height, float lean, uint32_t seed) {
  Rng rng(seed);
  const float tx = bx + lean, ty = by - height;
  // Ringed trunk along a gentle curve.
  for (int i = 0; i <= 24; ++i) {
    const float t = i / 24.0f;
    // The sideways shift grows with t squared, so the trunk leaves the sand upright and bends more
    // towards the crown: with a lean of 70 it has moved 17.5 px at half height. The radius shrinks
    // from 11 to 6.
    const float x = bx + lean * t * t, y = by - height * t, r = 11 - 5 * t;
    k.Fill(Ellipse(x, y, r, 6), BoxAround(x, y, r + 1, 7), i % 2 ? C(140, 100, 60) : C(112, 78, 46));
  }
  for (int i = 0; i < 7; ++i) {
    // Seven fronds cover the upper half turn from left to right, 30 degrees apart before the
    // jitter.
    const float a = -kPi + i * kPi / 6 + rng.Range(-0.2f, 0.2f), len = rng.Range(95, 130);
    // Flattening the height and adding 40 makes side fronds droop: one pointing straight left ends
    // 40 px below the crown, one pointing up with len = 100 ends 5 px above it.
    const float ex = tx + std::cos(a) * len, ey = ty + std::sin(a) * len * 0.45f + 40;
    // The control point stands 22 px above the higher end, so the frond rises before it falls.
    const float mx = (tx + ex) / 2, my = std::min(ty, ey) - 22;
    for (int s = 0; s < 14; ++s) {
      const float t0 = s / 14.0f, t1 = (s + 1) / 14.0f;
      // A quadratic Bezier curve from the crown to the frond's end, drawn as 14 straight pieces.
      auto bez = [&](float t, float& x, float& y) {
        x = (1 - t) * (1 - t) * tx + 2 * (1 - t) * t * mx + t * t * ex;
        y = (1 - t) * (1 - t) * ty + 2 * (1 - t) * t * my + t * t * ey;
      };
      float x0, y0, x1, y1;
      bez(t0, x0, y0);
      bez(t1, x1, y1);
      // Leaflets are about 6 px long at the crown, longest near 13 at two fifths of the frond, and
      // about 2.5 at the last piece.
      const float leaf = 13 * std::sin(kPi * (0.15f + 0.85f * t0));
      Line(k, x0, y0, x1, y1, 5, C(40, 120, 50));
      Line(k, x0, y0, x0 + (x1 - x0) * 0.5f - leaf * 0.3f, y0 + leaf, 3, C(60, 150, 60));
      Line(k, x0, y0, x0 + (x1 - x0) * 0.5f + leaf * 0.3f, y0 + leaf * 0.7f, 3, C(50, 135, 55));
    }
  }
  for (int i = 0; i < 3; ++i) {
    const float cx = tx - 8 + i * 8, cy = ty + 10 + (i % 2) * 4;
    k.Fill(Circle(cx, cy, 7), BoxAround(cx, cy, 8, 8), Lit(C(110, 70, 35), cx - 2, cy - 3, 9));
  }
}

// A sunny beach: sky, sun, clouds, a pirate ship on the sea, palm trees on the sand.
Canvas Beach(int w, int h) {
  Canvas k(w, h);
  Rng rng(33);
  const float horizon = 318;
  k.Wash(Whole(k), [&](float x, float y) {
    if (y < horizon) return Mix(C(70, 150, 230), C(200, 232, 250), y / horizon);
    // t is 0 at the horizon and 1 at 120 px below it. It drives both the sea's colour and the size
    // of its waves.
    const float t = (y - horizon) / 120;
    Col sea = Mix(C(40, 120, 170), C(40, 200, 200), std::clamp(t, 0.0f, 1.0f));
    // Waves widen towards the viewer: the divisor of x is 9 at the horizon, a period of about 57
    // px, and 25 at t = 0.8, about 157 px. The 0.86 threshold keeps just the thin crests as foam.
    const float wave = std::sin(x / (9 + t * 20) + std::sin(y * 0.9f) * 3 + y * 0.7f);
    if (wave > 0.86f) sea = Mix(sea, C(230, 250, 255), 0.5f);
    return sea;
  });
  Glow(k, 330, 100, 170, Alpha(C(255, 250, 200), 0.8f));
  k.Fill(Circle(330, 100, 46), BoxAround(330, 100, 47, 47), C(255, 244, 170));
  // Fluffy clouds.
  for (int i = 0; i < 5; ++i) {
    const float cx = 120 + i * 240 + rng.Range(-40, 40), cy = rng.Range(40, 170), s = rng.Range(0.7f, 1.2f);
    for (int j = 0; j < 6; ++j) {
      // Puffs are spaced evenly about the middle and lifted by a sine, giving a bumpy top.
      // Everything scales with s, so a small cloud keeps its shape.
      const float ox = (j - 2.5f) * 22 * s, oy = -std::abs(std::sin(j * 1.3f)) * 16 * s,
                  r = (20 + 10 * std::sin(j * 2.1f + i)) * s;
      k.Fill(Circle(cx + ox, cy + oy, r), BoxAround(cx + ox, cy + oy, r + 1, r + 1),
             Vertical(cy + oy - r, C(255, 255, 255), cy + oy + r, C(214, 226, 240)));
    }
  }
  // An island far off and a pirate ship on the horizon.
  k.Fill(Ellipse(960, horizon + 2, 110, 18), {850, horizon - 20, 1070, horizon}, C(70, 130, 100));
  // The ship hangs on this one point at its waterline, so changing sx or sy moves hull, masts and
  // sails together.
  const float sx = 640, sy = horizon - 2;
  Poly(k, {{sx - 60, sy - 18}, {sx + 64, sy - 18}, {sx + 48, sy}, {sx - 46, sy}}, Flat(C(80, 50, 35)));
  Line(k, sx - 20, sy - 18, sx - 20, sy - 96, 3, C(70, 45, 30));
  Line(k, sx + 22, sy - 18, sx + 22, sy - 84, 3, C(70, 45, 30));
  Poly(k, {{sx - 50, sy - 90}, {sx + 8, sy - 90}, {sx + 4, sy - 28}, {sx - 46, sy - 28}}, Flat(C(245, 240, 225)));
  Poly(k, {{sx - 4, sy - 80}, {sx + 46, sy - 80}, {sx + 44, sy - 28}, {sx, sy - 28}}, Flat(C(235, 230, 212)));
  Poly(k, {{sx - 20, sy - 110}, {sx + 6, sy - 104}, {sx - 20, sy - 98}}, Flat(C(20, 20, 20)));
  k.Fill(Circle(sx - 22, sy - 58, 7), BoxAround(sx - 22, sy - 58, 8, 8), C(30, 30, 30));
  // Sand, with wet sand and foam along the water's edge.
  auto edge = [](float x) { return 420 + 10 * std::sin(x / 90) + 6 * std::sin(x / 37 + 2); };
  // The water's edge stays between y = 404 and 436, so with its 6 px of foam it begins no higher
  // than 398, inside the wash.
  k.Wash({0, 380, float(w), float(h)}, [&](float x, float y) {
    const float e = edge(x);
    if (y < e - 6) return Col{0, 0, 0, 0};
    if (y < e) return C(250, 252, 255, 0.9f);
    Col sand = Mix(C(214, 180, 120), C(238, 212, 158), std::clamp((y - e) / 20, 0.0f, 1.0f));
    // Hash2 on whole pixel coordinates gives grain from pixel to pixel, and the smooth noise
    // multiplied into it makes the grain stronger in patches.
    return Shade(sand, 0.92f + 0.16f * Hash2(int(x), int(y), 4) * Fbm(x / 8, y / 8, 2, 2));
  });
  PalmTree(k, 90, G - 4, 300, 70, 5);
  PalmTree(k, 1130, G - 2, 250, -80, 6);
  // Shells and starfish.
  for (int i = 0; i < 7; ++i) {
    const float x = 200 + i * 130 + rng.Range(-30, 30), y = rng.Range(470, 512);
    if (i % 2) {
      for (int a = 0; a < 5; ++a) {
        // Five arms 72 degrees apart, the first pointing up. The shorter vertical reach, 6 against
        // 9, makes the starfish look flat on the sand.
        const float ang = -kPi / 2 + a * 2 * kPi / 5;
        Line(k, x, y, x + std::cos(ang) * 9, y + std::sin(ang) * 6, 4.5f, C(240, 120, 80));
      }
    } else {
      k.Fill(Ellipse(x, y, 7, 5), BoxAround(x, y, 8, 6), Lit(C(250, 220, 210), x - 2, y - 2, 9));
    }
  }
  return k;
}

// Draws one pine standing on base. It takes four draws from the caller's generator, one for each
// tier, so an extra tree or tier changes what the scene scatters afterwards.
void Pine(Canvas& k, float x, float base, float height, Col c, Rng& rng) {
  const float trunk = height * 0.04f + 2;
  k.Fill(Rect(x - trunk, base - height * 0.3f, x + trunk, base), {x - trunk, base - height * 0.3f, x + trunk, base},
         Shade(c, 0.6f));
  const int tiers = 4;
  for (int i = 0; i < tiers; ++i) {
    // Each tier starts below the top of the one under it, so no gap shows: for a height of 100
    // they span 15 to 55, 35 to 70, 55 to 85 and 75 to 100 above the base.
    const float t0 = base - height * (0.15f + 0.2f * i), t1 = base - height * (0.55f + 0.15f * i);
    const float wd = height * (0.34f - 0.06f * i) * rng.Range(0.9f, 1.1f);
    Poly(k, {{x - wd, t0}, {x + wd, t0}, {x + wd * 0.1f, t1}, {x - wd * 0.1f, t1}},
         [=](float px, float) { return Shade(c, 0.85f + 0.3f * (px - x + wd) / (2 * wd)); });
  }
  Tri(k, x - height * 0.08f, base - height * 0.88f, x + height * 0.08f, base - height * 0.88f, x, base - height,
      Flat(Shade(c, 1.05f)));
}

// A pine forest in misty light: rows of pines fading into the distance, sun rays, ferns.
Canvas Forest(int w, int h) {
  Canvas k(w, h);
  Rng rng(44);
  k.Wash(Whole(k), [](float, float y) {
    return y < 300 ? Mix(C(40, 80, 70), C(220, 230, 170), y / 300)
                   : Mix(C(220, 230, 170), C(120, 150, 90), (y - 300) / 280);
  });
  Glow(k, 700, 260, 380, Alpha(C(255, 250, 210), 0.7f));
  const Col layers[4] = {C(140, 170, 140), C(90, 130, 95), C(50, 95, 60), C(24, 60, 34)};
  for (int l = 0; l < 4; ++l) {
    // Rows come nearer as l grows: the base drops 18 px and the trees gain 70 px a row, while the
    // colours go from pale to dark.
    const float base = G - 60 + l * 18, sz = 120 + l * 70;
    // The step is at least 40 px, so the loop ends. Starting left of the picture and stopping 60
    // px past it leaves no bare margin.
    for (float x = rng.Range(-40, 0); x < w + 60; x += rng.Range(40, 70) + l * 30)
      Pine(k, x, base, sz * rng.Range(0.75f, 1.15f), layers[l], rng);
    // A veil of mist follows the first three rows, so the farthest trees lie under three veils and
    // the nearest under none.
    if (l < 3)
      k.Wash({0, 0, float(w), float(h)},
             [=](float, float y) { return Alpha(C(210, 225, 180), 0.12f + 0.08f * (y / 580)); });
  }
  // Sun rays through the trees.
  for (int i = 0; i < 6; ++i) {
    const float x0 = 520 + i * 70;
    Poly(k, {{x0, 0}, {x0 + 40, 0}, {x0 - 200 + i * 20, G}, {x0 - 300 + i * 20, G}},
         Flat(Alpha(C(255, 250, 200), 0.09f)));
  }
  // Two big trunks near the front and the canopy overhead.
  for (float tx : {150.0f, 1040.0f}) {
    k.Fill(Rect(tx - 26, -10, tx + 26, G, 6), {tx - 30, 0, tx + 30, G}, [=](float x, float y) {
      // Dividing x by 4 but y by 40 stretches the noise into long upright streaks, like bark.
      const float bark = 0.6f + 0.5f * Fbm(x / 4, y / 40, 8, 3);
      return Shade(Mix(C(70, 45, 30), C(110, 80, 55), (x - tx + 26) / 52), bark);
    });
  }
  // The canopy overhead: clumps of leaves in three shades.
  for (int layer = 0; layer < 3; ++layer) {
    const Col leaf = layer == 0 ? C(16, 46, 26) : layer == 1 ? C(26, 70, 36) : C(44, 100, 48);
    for (float x = -20; x < w + 40; x += rng.Range(26, 44)) {
      // Later layers are lighter, 12 px lower and 6 px smaller in radius, so the dark leaves still
      // show above and between them.
      const float y = rng.Range(-10, 40) + layer * 12, r = rng.Range(26, 46) - layer * 6;
      k.Fill(Circle(x, y, r), BoxAround(x, y, r + 1, r + 1), Lit(leaf, x - r * 0.3f, y - r * 0.4f, r * 2, 1.25f, 0.7f));
    }
  }
  // Grass, ferns and mushrooms at the ground line.
  k.Wash({0, G - 40, float(w), float(h)}, [](float x, float y) {
    const float top = G - 26 - 10 * ValueNoise(x / 60, 0, 3);
    if (y < top) return Col{0, 0, 0, 0};
    return Shade(Mix(C(70, 130, 50), C(40, 90, 35), (y - top) / 30), 0.85f + 0.3f * Fbm(x / 6, y / 6, 4, 2));
  });
  for (int i = 0; i < 150; ++i) {
    const float x = rng.Range(0, w), len = rng.Range(10, 26), lean = rng.Range(-6, 6);
    Line(k, x, G - 4, x + lean, G - 4 - len, 2, Mix(C(60, 140, 50), C(120, 180, 70), rng.Uniform()));
  }
  for (int i = 0; i < 6; ++i) {
    const float x = rng.Range(40, w - 40), y = G - 6;
    k.Fill(Rect(x - 3, y - 14, x + 3, y, 2), {x - 4, y - 15, x + 4, y}, C(240, 230, 210));
    // Cutting the ellipse's lower half away leaves a domed cap whose flat underside rests on the
    // stem's top at y - 14.
    k.Fill(Subtract(Ellipse(x, y - 14, 12, 9), Rect(x - 14, y - 14, x + 14, y)), {x - 13, y - 24, x + 13, y - 13},
           C(200, 40, 30));
    k.Fill(Circle(x - 4, y - 19, 1.8f), BoxAround(x - 4, y - 19, 3, 3), C(255, 245, 230));
    k.Fill(Circle(x + 4, y - 17, 1.5f), BoxAround(x + 4, y - 17, 3, 3), C(255, 245, 230));
  }
  return k;
}

// Paints from the glow inwards, so the holder and flame stay crisp on top of it. The (x, y) point
// is near the holder's top, with the flame above it.
void Torch(Canvas& k, float x, float y) {
  Glow(k, x, y - 18, 150, Alpha(C(255, 150, 60), 0.55f));
  k.Fill(Rect(x - 5, y - 6, x + 5, y + 26, 2), {x - 6, y - 7, x + 6, y + 27}, C(70, 50, 35));
  k.Fill(Rect(x - 9, y - 8, x + 9, y - 2, 2), {x - 10, y - 9, x + 10, y - 1}, C(60, 60, 66));
  k.Fill(Ellipse(x, y - 20, 9, 15), BoxAround(x, y - 20, 10, 16), C(255, 140, 30));
  k.Fill(Ellipse(x, y - 17, 5, 10), BoxAround(x, y - 17, 6, 11), C(255, 230, 120));
}

// A dungeon: stone brick walls, a barred cell, torches, chains, a flagstone floor.
Canvas Dungeon(int w, int h) {
  Canvas k(w, h);
  Rng rng(55);
  k.Wash(Whole(k), [](float x, float y) {
    const int row = int(y / 40);
    const float off = (row % 2) * 45;
    const float bx = std::fmod(x + off, 90), by = std::fmod(y, 40);
    // The number is the same all over one brick, which gives the whole brick one shade. At (100,
    // 50) the row is 1 and its shift 45, so the brick is number 1 in its row and id is 31 + 17 =
    // 48.
    const int id = int((x + off) / 90) * 31 + row * 17;
    // Mortar takes the left and upper 3 px of a 90 by 40 cell; the next 3 px are lightened below
    // as a worn edge.
    const bool mortar = bx < 3 || by < 3;
    Col c = mortar ? C(26, 22, 24) : Shade(C(78, 72, 76), 0.75f + 0.45f * Hash2(id, row, 9));
    c = Shade(c, 0.75f + 0.5f * Fbm(x / 14, y / 14, 10, 3));
    if (!mortar && (bx < 6 || by < 6)) c = Shade(c, 1.15f);
    const float vignette = std::clamp(1.2f - std::hypot((x - 600) / 700, (y - 280) / 420), 0.3f, 1.0f);
    return Shade(c, vignette * 0.85f);
  });
  // A barred cell door under an arch.
  const float dx = 600, top = 250;
  k.Fill(Union(Rect(dx - 95, top, dx + 95, G), Circle(dx, top, 95)), {dx - 100, top - 100, dx + 100, G}, C(60, 56, 58));
  // The dark opening is 15 px smaller on the sides and arch than the stone shape under it, which
  // leaves the door frame.
  k.Fill(Union(Rect(dx - 80, top, dx + 80, G), Circle(dx, top, 80)), {dx - 85, top - 85, dx + 85, G},
         Vertical(top - 80, C(8, 6, 10), G, C(22, 16, 20)));
  for (int i = -3; i <= 3; ++i) {
    const float bx = dx + i * 22;
    // Bar tops follow the arch's circle of radius 80: the outermost, 66 px from the middle, starts
    // at 250 - 45.2 + 2, about 207. The max keeps the square root from a negative value if bars
    // are set wider than the arch.
    const float by = top - std::sqrt(std::max(0.0f, 80.0f * 80 - (i * 22.0f) * (i * 22))) + 2;
    k.Fill(Rect(bx - 3, by, bx + 3, G, 2), {bx - 4, by, bx + 4, G},
           [=](float x, float) { return Shade(C(90, 90, 100), 0.6f + 0.8f * (x - bx + 3) / 6); });
  }
  Line(k, dx - 80, 330, dx + 80, 330, 6, C(80, 80, 90));
  Line(k, dx - 80, 440, dx + 80, 440, 6, C(80, 80, 90));
  // Glowing eyes in the cell's dark.
  for (float ex : {dx - 10, dx + 10}) {
    Glow(k, ex, 300, 10, C(255, 60, 40), 0.9f);
    k.Fill(Circle(ex, 300, 2.2f), BoxAround(ex, 300, 3, 3), C(255, 200, 120));
  }
  for (float tx : {240.0f, 960.0f}) Torch(k, tx, 250);
  // Chains from the ceiling, with a shackle at the end.
  for (float cx : {90.0f, 380.0f, 820.0f, 1170.0f}) {
    const float len = rng.Range(90, 180);
    // Links start every 12 px but are 14 or 16 px long, so neighbours overlap and the chain has no
    // gaps. Starting at -4 lets it come from beyond the upper edge.
    for (float y = -4; y < len; y += 12) {
      const bool side = int((y + 4) / 12) % 2;
      if (side)
        k.Fill(Rect(cx - 1.5f, y, cx + 1.5f, y + 14, 1.5f), {cx - 3, y, cx + 3, y + 14}, C(120, 120, 130));
      else
        k.Fill(Subtract(Ellipse(cx, y + 7, 5, 8), Ellipse(cx, y + 7, 2.5f, 5.5f)), BoxAround(cx, y + 7, 6, 9),
               C(140, 140, 150));
    }
    k.Fill(Subtract(Circle(cx, len + 12, 12), Circle(cx, len + 12, 8)), BoxAround(cx, len + 12, 13, 13),
           C(110, 110, 118));
  }
  // Cobwebs in the top corners.
  for (int side = 0; side < 2; ++side) {
    // One set of web lines serves both corners: dir mirrors the offsets for the right-hand side.
    const float ox = side ? float(w) : 0.0f, dir = side ? -1.0f : 1.0f;
    for (int i = 0; i <= 6; ++i) {
      const float a = i * kPi / 12;
      Line(k, ox, 0, ox + dir * std::cos(a) * 130, std::sin(a) * 130, 1, Alpha(C(220, 220, 230), 0.5f));
    }
    for (int r = 1; r <= 4; ++r)
      for (int i = 0; i < 6; ++i) {
        const float a0 = i * kPi / 12, a1 = (i + 1) * kPi / 12, rr = r * 30;
        // The strand's far end is pulled in to 0.95 of the radius, so it slants between two
        // spokes: at rr = 60 it goes from 60 to 57.
        Line(k, ox + dir * std::cos(a0) * rr, std::sin(a0) * rr, ox + dir * std::cos(a1) * rr * 0.95f,
             std::sin(a1) * rr * 0.95f, 1, Alpha(C(220, 220, 230), 0.45f));
      }
  }
  // The floor's back edge, a row of worn stones meeting the ground strip.
  k.Wash({0, G - 30, float(w), float(h)}, [](float x, float y) {
    const int id = int(x / 70);
    const bool gap = std::fmod(x, 70) < 3 || y < G - 27;
    Col c = gap ? C(20, 18, 20) : Shade(C(96, 90, 92), 0.7f + 0.4f * Hash2(id, 3, 2));
    return Shade(c, 0.8f + 0.4f * Fbm(x / 10, y / 10, 6, 2));
  });
  // A skull and bones in a corner.
  k.Fill(Circle(330, G - 14, 11), BoxAround(330, G - 14, 12, 12), Lit(C(230, 222, 200), 326, G - 20, 18));
  k.Fill(Rect(324, G - 8, 336, G - 1, 2), {322, G - 9, 338, G}, C(220, 212, 190));
  k.Fill(Circle(326, G - 15, 3), BoxAround(326, G - 15, 4, 4), C(20, 15, 15));
  k.Fill(Circle(334, G - 15, 3), BoxAround(334, G - 15, 4, 4), C(20, 15, 15));
  Line(k, 350, G - 4, 380, G - 10, 4, C(225, 218, 198));
  return k;
}

}  // namespace

namespace {

// Level 5 and any number outside 1 to 4 get the dungeon, so an unexpected level still yields a
// picture.
Canvas World(int level, int w, int h) {
  switch (level) {
    case 1:
      return Cave(w, h);
    case 2:
      return Space(w, h);
    case 3:
      return Beach(w, h);
    case 4:
      return Forest(w, h);
    default:
      return Dungeon(w, h);
  }
}

// A calm plate under the coin counter's text, so that it reads on every background whatever
// runs behind it (the dungeon's chains, the forest's leaves): dark under white text, light
// under black, as the level's row sets the text's colour. The counter stands where the level's
// set-up puts it: right of the coin icon, a little lower.
void CounterPlate(Canvas& k, int level) {
  const LevelRow* row = LevelRowFor(level);
  // Without a row for the level, the text is taken as not black and the plate is dark.
  const bool blackText = row && row->counterColour == FontColour::clBlack;
  // The plate begins 8 px left of and 6 px above the counter's place, computed from the same
  // layout constants, so it follows if the icon moves. Its size, 46 by 28, is fixed and must be
  // enlarged by hand for wider text.
  const float x0 = kCoinIconLeft + kCoinIconWidth + kCounterGap - 8.0f, y0 = kCoinIconTop + kCounterDrop - 6.0f;
  const float x1 = x0 + 46, y1 = y0 + 28;
  FillOutlined(k, Rect(x0, y0, x1, y1, 7), {x0 - 2, y0 - 2, x1 + 2, y1 + 2},
               blackText ? C(255, 250, 235, 0.78f) : C(14, 12, 20, 0.72f),
               blackText ? C(150, 120, 70, 0.9f) : C(200, 190, 160, 0.55f), 1.5f);
}

}  // namespace

// The plate goes on last because the world would otherwise paint over it.
Canvas DrawBackground(int level, int w, int h) {
  Canvas k = World(level, w, h);
  CounterPlate(k, level);
  return k;
}

}  // namespace kl::art
