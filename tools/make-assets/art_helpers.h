// Small drawing helpers shared by the pictures: outlines, lighting, texture, glows.
#pragma once

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace kl::art {

inline constexpr float kPi = 3.14159265f;

inline Sdf Grow(Sdf s, float d) {
  return [s, d](float x, float y) { return s(x, y) - d; };
}
inline Sdf Mirror(Sdf s, float w) {
  return [s, w](float x, float y) { return s(w - x, y); };
}
inline Box Grown(Box b, float d) { return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d}; }
inline Box Whole(const Canvas& c) { return {0, 0, float(c.w), float(c.h)}; }

inline Paint Flat(Col c) {
  return [c](float, float) { return c; };
}

// Lit from the upper left: light near (lx, ly), falling off to shadow over r.
inline Paint Lit(Col base, float lx, float ly, float r, float hi = 1.35f, float lo = 0.6f) {
  return [=](float x, float y) {
    const float t = std::clamp(std::hypot(x - lx, y - ly) / r, 0.0f, 1.0f);
    return t < 0.5f ? Mix(Shade(base, hi), base, t * 2) : Mix(base, Shade(base, lo), (t - 0.5f) * 2);
  };
}

// Brightness wobble from noise, for stone, bark, sand and the like.
inline Paint Textured(Paint p, float scale, uint32_t seed, float amount) {
  return [=](float x, float y) {
    const Col c = p(x, y);
    const float n = Fbm(x / scale, y / scale, seed, 3);
    return Shade(c, 1.0f + (n - 0.5f) * 2 * amount);
  };
}

// Shape with a dark rim of width w, then its paint inside.
inline void FillOutlined(Canvas& k, Sdf s, Box b, Paint p, Col rim, float w = 1.5f) {
  k.Fill(Grow(s, w), Grown(b, w + 1), rim);
  k.Fill(s, b, p);
}
inline void FillOutlined(Canvas& k, Sdf s, Box b, Col c, Col rim, float w = 1.5f) {
  FillOutlined(k, s, b, Flat(c), rim, w);
}

// A soft round glow, strongest in the middle.
inline void Glow(Canvas& k, float cx, float cy, float r, Col c, float strength = 1.0f) {
  k.Wash(BoxAround(cx, cy, r, r), [=](float x, float y) {
    const float t = std::max(0.0f, 1.0f - std::hypot(x - cx, y - cy) / r);
    return Alpha(c, c.a * strength * t * t);
  });
}

// A straight line of width w.
inline void Line(Canvas& k, float ax, float ay, float bx, float by, float w, Col c) {
  k.Fill(Capsule(ax, ay, bx, by, w / 2),
         {std::min(ax, bx) - w, std::min(ay, by) - w, std::max(ax, bx) + w, std::max(ay, by) + w}, c);
}

inline void Tri(Canvas& k, float ax, float ay, float bx, float by, float cx, float cy, Paint p) {
  std::vector<std::pair<float, float>> pts = {{ax, ay}, {bx, by}, {cx, cy}};
  k.Fill(Polygon(pts), BoxOf(pts), p);
}

inline void Poly(Canvas& k, const std::vector<std::pair<float, float>>& pts, Paint p) {
  k.Fill(Polygon(pts), BoxOf(pts), p);
}

// Mirrors a canvas left to right.
inline Canvas Mirrored(const Canvas& c) {
  Canvas m(c.w, c.h);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) m.At(c.w - 1 - x, y) = c.At(x, y);
  return m;
}

// Tiny 3 x 5 digits, each cell s pixels, for the map's level numbers.
void Digit(Canvas& k, int d, float x, float y, float s, Col c);

// A four-pointed twinkle.
void Sparkle4(Canvas& k, float x, float y, float r);

}  // namespace kl::art
