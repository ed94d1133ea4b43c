// Plain first drawings: one flat colour per world, simple shapes.
#include "art.h"

namespace kl::art {

namespace {
// Each drawing here is one flat colour, laid on as a whole canvas, an ellipse or a rectangle.
// Backgrounds, platforms, hammers and walls take their colour from the level's entry in a table of
// five, shaded darker or lighter to tell them apart, while the rest use fixed colours.
Col World(int level) {
  static const Col c[5] = {C(60, 70, 100), C(10, 10, 40), C(120, 200, 240), C(40, 110, 50), C(70, 60, 60)};
  // Levels count from 1, so the index is never negative; level 6 wraps round to the first colour.
  return c[(level - 1) % 5];
}
Canvas Solid(int w, int h, Col c) {
  Canvas k(w, h);
  k.Clear(c);
  return k;
}
Canvas Blob(int w, int h, Col c) {
  Canvas k(w, h);
  // The radii stop 2 pixels short of the edges, leaving a transparent rim and corners.
  k.Fill(Ellipse(w / 2.0f, h / 2.0f, w / 2.0f - 2, h / 2.0f - 2), {0, 0, float(w), float(h)}, c);
  return k;
}
}  // namespace

Canvas DrawBackground(int level, int w, int h) { return Solid(w, h, World(level)); }
Canvas DrawPlatform(int level, int w, int h) { return Solid(w, h, Shade(World(level), 0.6f)); }
Canvas DrawHammer(int level, int w, int h) { return Blob(w, h, Shade(World(level), 1.5f)); }
Canvas DrawEnemy(int, int w, int h) { return Blob(w, h, C(200, 40, 40)); }
Canvas DrawWall(int level, int w, int h) {
  Canvas k(w, h);
  k.Fill(Rect(0, 0, float(w), float(h)), {0, 0, float(w), float(h)}, Shade(World(level), 1.3f));
  return k;
}
Canvas DrawMap(int w, int h) { return Solid(w, h, C(90, 150, 90)); }
Canvas DrawEnd(int w, int h) { return Solid(w, h, C(0, 0, 0)); }
Canvas DrawPose(int, int w, int h) {
  Canvas k(w, h);
  // Columns 0 to 5, and as many on the right, stay transparent.
  k.Fill(Rect(6, 0, float(w - 6), float(h)), {0, 0, float(w), float(h)}, C(50, 80, 200));
  return k;
}
Canvas DrawTrampoline(int w, int h) { return Solid(w, h, C(220, 60, 60)); }
Canvas DrawHealthBar(int w, int h) { return Solid(w, h, C(40, 200, 40)); }
Canvas DrawCoinIcon(int w, int h) { return Blob(w, h, C(240, 200, 40)); }
Canvas DrawCoin(int w, int h) { return Blob(w, h, C(240, 200, 40)); }
Canvas DrawBullet(bool, int w, int h) { return Blob(w, h, C(240, 220, 120)); }

}  // namespace kl::art
