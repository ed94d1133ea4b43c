// A small floating-point raster with anti-aliased shapes, gradients and deterministic noise.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kl::art {

struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};

// Colour from 0..255 components.
inline Col C(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
Col Mix(Col a, Col b, float t);
Col Shade(Col c, float k);  // k < 1 darker, k > 1 lighter (towards white)
Col Alpha(Col c, float a);

// A signed distance: negative inside, in pixels.
using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Col(float x, float y)>;

struct Box {
  float x0, y0, x1, y1;
};

class Canvas {
 public:
  Canvas(int w, int h);
  int w, h;
  std::vector<Col> px;  // straight (not premultiplied) colour, row-major, top first

  Col& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const Col& At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }

  void Blend(int x, int y, Col c, float cover);
  // Fill everything the distance marks inside, with soft edges of one pixel, within box.
  void Fill(const Sdf& shape, Box box, const Paint& paint);
  void Fill(const Sdf& shape, Box box, Col c);
  // Paint every pixel of the box (no shape).
  void Wash(Box box, const Paint& paint);
  void Clear(Col c);
  // Draw another canvas over this one at (dx, dy).
  void Draw(const Canvas& src, int dx, int dy);
};

// Shapes.
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf Rect(float x0, float y0, float x1, float y1, float round = 0);
Sdf Capsule(float ax, float ay, float bx, float by, float r);
Sdf Polygon(std::vector<std::pair<float, float>> pts);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);

// Bounding boxes.
Box BoxAround(float cx, float cy, float rx, float ry);
Box BoxOf(const std::vector<std::pair<float, float>>& pts);

// Gradients.
Paint Vertical(float y0, Col top, float y1, Col bottom);
Paint Radial(float cx, float cy, float r, Col centre, Col edge);

// Deterministic randomness and noise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next();
  float Uniform();  // 0..1
  float Range(float a, float b) { return a + (b - a) * Uniform(); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t s_;
};

float Hash2(int x, int y, uint32_t seed);           // 0..1
float ValueNoise(float x, float y, uint32_t seed);  // smooth, 0..1
float Fbm(float x, float y, uint32_t seed, int octaves = 4);

}  // namespace kl::art
