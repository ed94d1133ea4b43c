// Raster drawing for the generated pictures: coverage from distances, "over" blending, noise.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace kl::art {

// Shapes are functions giving a signed distance to an outline, and paints are functions giving a
// colour at a point. Fill samples both at pixel centres, turns the distance into coverage and
// hands the result to Blend, which Wash and Draw also write through. Shapes combine by taking the
// minimum or maximum of their distances. The noise functions depend only on position and seed,
// whereas Rng carries a state that each draw advances, so there the order of calls matters.
Col Mix(Col a, Col b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Col Shade(Col c, float k) {
  if (k <= 1.0f) return {c.r * k, c.g * k, c.b * k, c.a};
  // The excess over 1 is the share of the way to white: 1.3 moves each channel 30% there, and 2 or
  // more gives white.
  const float t = std::min(k - 1.0f, 1.0f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Col Alpha(Col c, float a) { return {c.r, c.g, c.b, c.a * a}; }

Canvas::Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, Col{0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, Col c, float cover) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
  if (a <= 0) return;
  Col& d = At(x, y);
  // The pixels are not premultiplied, so both colours are weighted by alpha and then divided by
  // the combined alpha. Half-opaque paint over an opaque pixel gives outA = 0.5 + 1 * 0.5 = 1 and
  // an even mix.
  const float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  const float k = d.a * (1 - a);
  d.r = (c.r * a + d.r * k) / outA;
  d.g = (c.g * a + d.g * k) / outA;
  d.b = (c.b * a + d.b * k) / outA;
  d.a = outA;
}

void Canvas::Fill(const Sdf& shape, Box box, const Paint& paint) {
  // The extra pixel on each side keeps the soft edge from being cut off when the box fits the
  // shape tightly.
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)) - 1);
  const int x1 = std::min(w - 1, static_cast<int>(std::ceil(box.x1)) + 1);
  const int y1 = std::min(h - 1, static_cast<int>(std::ceil(box.y1)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float d = shape(fx, fy);
      // A centre half a pixel or more inside gets full cover, one on the outline gets 0.5, and one
      // half a pixel outside gets none.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cover > 0) Blend(x, y, paint(fx, fy), cover);
    }
  }
}

void Canvas::Fill(const Sdf& shape, Box box, Col c) {
  Fill(shape, box, [c](float, float) { return c; });
}

void Canvas::Wash(Box box, const Paint& paint) {
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
  // The far edge is exclusive: a box from 0 to 10 paints pixels 0 to 9, so boxes that meet at
  // whole numbers do not blend twice along the seam.
  const int x1 = std::min(w - 1, static_cast<int>(std::ceil(box.x1)) - 1);
  const int y1 = std::min(h - 1, static_cast<int>(std::ceil(box.y1)) - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Blend(x, y, paint(x + 0.5f, y + 0.5f), 1.0f);
}

// Overwrites alpha as well, where Wash would blend over what is there.
void Canvas::Clear(Col c) { std::fill(px.begin(), px.end(), c); }

void Canvas::Draw(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) Blend(x + dx, y + dy, src.At(x, y), 1.0f);
}

Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
  // Scaled distance: exact enough for soft edges on the shapes we draw.
  return [=](float x, float y) {
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    const float k = std::sqrt(nx * nx + ny * ny);
    // At the centre the gradient below would be 0 / 0; the nearest outline point is one shorter
    // radius away.
    if (k == 0) return -std::min(rx, ry);
    const float gx = nx / rx, gy = ny / ry;
    // k is 1 on the outline but has no unit, so dividing by its gradient brings it to pixels. With
    // rx 30 and a point 33 to the right of the centre, k is 1.1, grad is 1/30 and the result is 3.
    const float grad = std::sqrt(gx * gx + gy * gy) / k;
    return (k - 1.0f) / std::max(grad, 1e-6f);
  };
}

Sdf Rect(float x0, float y0, float x1, float y1, float round) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // The core shrinks by the corner radius and the distance gives it back at the end, so rounding
  // leaves the outer size unchanged.
  const float hx = (x1 - x0) / 2 - round, hy = (y1 - y0) / 2 - round;
  return [=](float x, float y) {
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - round;
  };
}

Sdf Capsule(float ax, float ay, float bx, float by, float r) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // t picks the nearest point of the segment; when both ends coincide it stays 0 and the shape
    // is a circle.
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - r;
  };
}

Sdf Polygon(std::vector<std::pair<float, float>> pts) {
  return [pts](float x, float y) {
    float d = 1e30f;
    bool inside = false;
    const size_t n = pts.size();
    // j trails i and starts at the last point, which closes the ring. With no points the loop is
    // skipped and everywhere counts as far outside.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const auto [xi, yi] = pts[i];
      const auto [xj, yj] = pts[j];
      const float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
      const float len2 = ex * ex + ey * ey;
      const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
      d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
      // Even-odd rule: each edge crossed to the right of the point flips inside. The first test
      // also guarantees yi and yj differ, so the division is never by zero.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -d : d;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  // Negating b turns it inside out, leaving the part of a that lies outside b.
  return [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [a, b](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Box BoxAround(float cx, float cy, float rx, float ry) { return {cx - rx, cy - ry, cx + rx, cy + ry}; }

Box BoxOf(const std::vector<std::pair<float, float>>& pts) {
  // Starts inside out so that the first point sets all four sides.
  Box b{1e30f, 1e30f, -1e30f, -1e30f};
  for (auto [x, y] : pts) {
    b.x0 = std::min(b.x0, x);
    b.y0 = std::min(b.y0, y);
    b.x1 = std::max(b.x1, x);
    b.y1 = std::max(b.y1, y);
  }
  return b;
}

Paint Vertical(float y0, Col top, float y1, Col bottom) {
  // The end colours continue above and below the range; y0 and y1 must differ.
  return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Paint Radial(float cx, float cy, float r, Col centre, Col edge) {
  return [=](float x, float y) { return Mix(centre, edge, std::clamp(std::hypot(x - cx, y - cy) / r, 0.0f, 1.0f)); };
}

uint64_t Rng::Next() {
  // splitmix64: small, fast and the same everywhere.
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, and dividing by 2^24 keeps the result below 1.
float Rng::Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float Hash2(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates hash the same way on each
  // platform.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // Easing flattens the slope at the lattice lines, so neighbouring cells join without a crease;
  // 0.25 becomes 0.15625.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = Hash2(ix, iy, seed), b = Hash2(ix + 1, iy, seed);
  const float c = Hash2(ix, iy + 1, seed), d = Hash2(ix + 1, iy + 1, seed);
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave has its own seed, so the layers do not repeat one another's pattern.
    sum += amp * ValueNoise(x, y, seed + i * 101u);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  // Dividing by the summed weights, 0.9375 for four octaves, keeps the result in 0..1. At least
  // one octave is needed.
  return sum / norm;
}

}  // namespace kl::art
