// Ground strips and walls of the five worlds.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "art_helpers.h"

namespace kl::art {

// Paints the ground strip or the wall for a level; each of the two public functions creates a
// canvas, fills it and returns it. A strip is coloured pixel by pixel from its position, and two
// of the worlds then scatter stones over it. Walls are built from overlapping shapes, with later
// ones on top. Random details use fixed seeds, and no state passes between calls. Levels outside 1
// to 4 share the final stone look.
Canvas DrawPlatform(int level, int w, int h) {
  Canvas k(w, h);
  switch (level) {
    case 1:  // packed snow over blue rock
      k.Wash(Whole(k), [](float x, float y) {
        // The noise varies with x alone, so each column has one snow depth and the lower edge
        // rolls gently.
        const float snow = 9 + 4 * ValueNoise(x / 40, 0, 21);
        if (y < snow) return Mix(C(250, 253, 255), C(190, 220, 240), y / snow);
        // Keeping just the narrow band where the noise is within 0.02 of 0.5 traces thin, winding
        // lines, darkened to 0.6 as cracks.
        const float crack = std::abs(Fbm(x / 50, y / 30, 22, 3) - 0.5f) < 0.02f ? 0.6f : 1.0f;
        return Shade(Mix(C(60, 90, 125), C(28, 40, 66), (y - snow) / 50),
                     (0.7f + 0.6f * Fbm(x / 18, y / 12, 23, 3)) * crack);
      });
      break;
    case 2:  // a metal walkway with a hazard edge
      k.Wash(Whole(k), [](float x, float y) {
        // Adding x and y makes the stripes slant. With y = 3, x = 10 gives 13 / 14 = 0, dark, and
        // x = 12 gives 15 / 14 = 1, yellow.
        if (y < 7) return (int(x + y) / 14) % 2 ? C(240, 200, 40) : C(30, 30, 34);
        if (y < 9) return C(20, 20, 24);
        // Plates repeat every 100 units, and py counts from below the edge strip. Later tests
        // overwrite c, so rivets and slots win over the plain plate.
        const float px = std::fmod(x, 100), py = y - 9;
        Col c = Mix(C(150, 156, 170), C(96, 100, 116), py / 51);
        if (px < 2 || px > 98) c = C(50, 52, 60);
        if ((std::hypot(px - 8, py - 8) < 2.5f) || (std::hypot(px - 92, py - 8) < 2.5f) ||
            (std::hypot(px - 8, py - 43) < 2.5f) || (std::hypot(px - 92, py - 43) < 2.5f))
          c = C(200, 205, 215);
        // The limits on py leave three slots, starting at 16, 24 and 32.
        if (std::abs(px - 50) < 22 && std::fmod(py, 8) < 3 && py > 12 && py < 40) c = C(60, 62, 72);
        return Shade(c, 0.92f + 0.12f * Fbm(x / 30, y / 30, 24, 2));
      });
      break;
    case 3:  // warm sand with pebbles and shells
      k.Wash(Whole(k), [](float x, float y) {
        Col c = Mix(C(238, 210, 150), C(205, 168, 108), y / 60);
        // The noise shifts the phase of the sine, which bends the ripples so they do not run as
        // straight bands.
        const float ripple = 0.5f + 0.5f * std::sin(x / 6 + 4 * Fbm(x / 60, y / 20, 25, 2) + y * 0.3f);
        c = Shade(c, 0.94f + 0.1f * ripple);
        return Shade(c, 0.9f + 0.2f * Hash2(int(x), int(y), 26));
      });
      for (int i = 0; i < 30; ++i) {
        // A fresh generator for each pebble ties its place and size to i alone, so changing the
        // count leaves the others where they were.
        Rng rng(27 + i);
        const float x = rng.Range(0, w), y = rng.Range(12, 55), r = rng.Range(2, 5);
        k.Fill(Ellipse(x, y, r * 1.4f, r), BoxAround(x, y, r * 1.5f, r + 1),
               Lit(i % 3 ? C(150, 140, 130) : C(250, 230, 225), x - 1, y - 1, r * 2));
      }
      break;
    case 4:  // grass over dark earth with roots and stones
      k.Wash(Whole(k), [](float x, float y) {
        // The absolute sine gives a row of blade-like humps about 10 units apart, and the two
        // noises vary their height and the general depth of the turf.
        const float grass =
            10 + 5 * std::abs(std::sin(x / 3.3f)) * ValueNoise(x / 7, 0, 28) + 3 * ValueNoise(x / 30, 1, 29);
        if (y < grass) return Mix(C(110, 180, 60), C(50, 110, 35), y / grass);
        Col c = Mix(C(90, 62, 38), C(50, 34, 22), (y - grass) / 50);
        return Shade(c, 0.75f + 0.5f * Fbm(x / 12, y / 8, 30, 3));
      });
      for (int i = 0; i < 25; ++i) {
        Rng rng(31 + i);
        const float x = rng.Range(0, w), y = rng.Range(22, 55), r = rng.Range(3, 7);
        k.Fill(Ellipse(x, y, r * 1.5f, r), BoxAround(x, y, r * 1.6f, r + 1),
               Lit(C(130, 125, 118), x - 2, y - 2, r * 2.5f));
      }
      break;
    default:  // big worn flagstones
      k.Wash(Whole(k), [](float x, float y) {
        const int row = y < 28 ? 0 : 1;
        // The lower row shifts by half of a 120-unit stone, so upright joints do not line up. At x
        // = 70 in that row, x + off is 130, which is 10 units into stone 1.
        const float off = row ? 60 : 0;
        const float bx = std::fmod(x + off, 120), by = row ? y - 28 : y;
        const bool mortar = bx < 3 || by < 3;
        // Hashing the stone's index and row gives the whole stone one brightness.
        Col c = mortar ? C(22, 20, 22) : Shade(C(104, 98, 100), 0.75f + 0.4f * Hash2(int((x + off) / 120), row, 32));
        if (!mortar && by < 6) c = Shade(c, 1.15f);
        return Shade(c, 0.78f + 0.4f * Fbm(x / 10, y / 10, 33, 3));
      });
  }
  return k;
}

namespace {

// Ice blocks, capped with snow.
void IceWall(Canvas& k) {
  const float w = k.w, h = k.h;
  for (int row = 0; row < 3; ++row) {
    // Rows start at y = 14, 43 and 72. The middle one begins at -33, half a block outside the
    // canvas, to stagger the joints.
    const float y0 = 14 + row * 29, off = (row % 2) * 33;
    for (float x0 = -off; x0 < w; x0 += 66) {
      const float a = std::max(x0, 0.0f) + 1, b = std::min(x0 + 66, w) - 1;
      k.Fill(Rect(a, y0, b, std::min(y0 + 29, h) - 1, 4), {a, y0, b, y0 + 29}, [=](float x, float y) {
        // t grows diagonally from the top left corner. A full block is 64 wide, so t can reach
        // about 1.15 at the far corner and needs the clamp.
        const float t = (x - a + y - y0) / 80;
        Col c = Mix(C(200, 240, 255), C(100, 170, 220), std::clamp(t, 0.0f, 1.0f));
        if (std::abs((x - a) - (y - y0) * 1.4f - 20) < 3) c = Mix(c, C(255, 255, 255), 0.7f);
        return c;
      });
    }
  }
  // Laid over the blocks to hide the top edge of the first row; the icicles then start at y = 18,
  // inside this cap.
  k.Fill(Rect(0, 2, w, 20, 8), {0, 0, w, 22}, Vertical(2, C(255, 255, 255), 20, C(210, 230, 245)));
  for (int i = 0; i < 7; ++i) {
    // The remainder varies the lengths without a generator: 10, 17, 12, 19, 14, 21, 16.
    const float x = 12 + i * 28, len = 10 + (i * 7) % 12;
    Tri(k, x - 5, 18, x + 5, 18, x, 18 + len, Flat(C(220, 245, 255)));
  }
}

// A floating energy ledge: a bright orange girder edged with cyan lights, so it stands out
// against the grey moon behind it.
void Ledge(Canvas& k) {
  const float w = k.w, h = k.h;
  k.Fill(Rect(0, 0, w, h, 2), Whole(k), Vertical(0, C(255, 190, 80), h, C(170, 80, 20)));
  k.Fill(Rect(1, 1, w - 1, 3), {0, 0, w, 3}, C(255, 236, 170));
  for (float x = 12; x < w - 8; x += 16) {
    k.Fill(Circle(x, h / 2 + 1, 2.2f), BoxAround(x, h / 2 + 1, 3, 3), C(120, 250, 255));
  }
  // Both list items must be float, since a mix of int and float would not compile here.
  for (float x : {4.0f, w - 4}) k.Fill(Circle(x, h / 2, 3), BoxAround(x, h / 2, 4, 4), C(255, 60, 60));
}

// A sandcastle wall with towers and a little flag.
void Sandcastle(Canvas& k) {
  const float w = k.w, h = k.h;
  // One paint serves walls, towers and battlements. It depends on canvas position, so the grain
  // and the faint layers from the sine match where pieces meet.
  auto sand = [](float x, float y) {
    return Shade(C(226, 190, 128),
                 0.85f + 0.25f * Hash2(int(x), int(y), 40) * Fbm(x / 6, y / 6, 41, 2) + 0.1f * std::sin(y / 3));
  };
  k.Fill(Rect(0, 26, w, h), {0, 26, w, h}, sand);
  // The battlements reach down to y = 28, two units into the wall, which avoids a seam.
  for (float x = 0; x < w; x += 36) k.Fill(Rect(x + 2, 12, x + 22, 28), {x, 12, x + 24, 28}, sand);
  for (float tx : {30.0f, w - 30}) {
    k.Fill(Rect(tx - 28, 4, tx + 28, h), {tx - 28, 4, tx + 28, h}, sand);
    for (int j = 0; j < 3; ++j)
      k.Fill(Rect(tx - 28 + j * 21, 0, tx - 28 + j * 21 + 14, 6), {tx - 30 + j * 21, 0, tx - 10 + j * 21, 6}, sand);
    k.Fill(Union(Rect(tx - 8, 40, tx + 8, 60), Circle(tx, 40, 8)), {tx - 9, 31, tx + 9, 60}, C(90, 62, 36));
  }
  k.Fill(Union(Rect(w / 2 - 20, 60, w / 2 + 20, h), Circle(w / 2, 60, 20)), {w / 2 - 21, 39, w / 2 + 21, h},
         C(110, 78, 46));
  for (int i = 0; i < 10; ++i) {
    Rng rng(42 + i);
    // The margin of 70 keeps shells off the towers, whose inner edges are 58 from each side, and
    // needs a canvas wider than 140.
    const float x = rng.Range(70, w - 70), y = rng.Range(40, 90);
    k.Fill(Circle(x, y, 3), BoxAround(x, y, 4, 4), C(250, 235, 230));
  }
}

// A tree stump with rings on top and roots below.
void Stump(Canvas& k) {
  const float w = k.w, h = k.h;
  // Noise stretched along y gives upright bark streaks, while the mix darkens towards both sides
  // to make the trunk look round.
  k.Fill(Rect(6, 12, w - 6, h - 2), {6, 12, w - 6, h}, [=](float x, float y) {
    const float stripe = 0.7f + 0.4f * Fbm(x / 3, y / 30, 45, 3);
    return Shade(Mix(C(110, 76, 48), C(70, 46, 28), std::abs(x - w / 2) / (w / 2)), stripe);
  });
  Poly(k, {{0, h}, {14, h - 26}, {22, h}}, Flat(C(90, 62, 38)));
  Poly(k, {{w, h}, {w - 14, h - 26}, {w - 22, h}}, Flat(C(90, 62, 38)));
  k.Fill(Ellipse(w / 2, 13, w / 2 - 6, 11), {6, 1, w - 6, 25}, [=](float x, float y) {
    // r is 0 at the centre and 1 at the rim of the ellipse, so the rings follow its flattened
    // shape. One ring takes about 0.21 of r, and beyond 0.86 the bark colour takes over.
    const float r = std::hypot((x - w / 2) / (w / 2 - 6), (y - 13) / 11);
    const float ring = 0.5f + 0.5f * std::sin(r * 30);
    return r > 0.86f ? C(95, 62, 36) : Mix(C(220, 180, 120), C(190, 145, 90), ring);
  });
  k.Fill(Ellipse(w / 2 + 14, 60, 7, 5), BoxAround(w / 2 + 14, 60, 8, 6), C(60, 40, 24));
  for (int i = 0; i < 4; ++i) Line(k, 10 + i * 18, h - 4, 14 + i * 18, h - 16, 3, C(70, 130, 50));
}

// Heavy dungeon stones with moss.
void StoneWall(Canvas& k) {
  const float w = k.w;
  for (int row = 0; row < 3; ++row) {
    // Three rows of 33.4 cover 100.2 units, so they suit a wall about 100 high.
    const float y0 = row * 33.4f, off = (row % 2) * 35;
    for (float x0 = -off; x0 < w; x0 += 70) {
      const float a = std::max(x0, 0.0f) + 1, b = std::min(x0 + 70, w) - 1;
      // Computed once per stone, outside the paint function, so the brightness stays even across
      // it.
      const float id = Hash2(int(x0), row, 50);
      k.Fill(Rect(a, y0 + 1, b, y0 + 33, 3), {a, y0, b, y0 + 34}, [=](float x, float y) {
        Col c = Shade(C(120, 114, 110), 0.75f + 0.3f * id);
        // Light top and left edges with dark bottom and right ones make the stone stand out. Where
        // both apply the factors multiply, 1.2 * 0.7 = 0.84.
        if (y - y0 < 5 || x - a < 4) c = Shade(c, 1.2f);
        if (y0 + 33 - y < 4 || b - x < 4) c = Shade(c, 0.7f);
        c = Shade(c, 0.8f + 0.4f * Fbm(x / 7, y / 7, 51, 3));
        // Moss is limited to the top 9 units of a stone and to patches of high noise. It is mixed
        // in last so the edge shading does not alter its green.
        if (y - y0 < 9 && Fbm(x / 9, y / 5, 52, 2) > 0.55f) c = Mix(c, C(70, 120, 50), 0.8f);
        return c;
      });
    }
  }
}

}  // namespace

// As with the strips, the size is not free: several walls place details at fixed coordinates, such
// as icicles out to x = 180.
Canvas DrawWall(int level, int w, int h) {
  Canvas k(w, h);
  switch (level) {
    case 1:
      IceWall(k);
      break;
    case 2:
      Ledge(k);
      break;
    case 3:
      Sandcastle(k);
      break;
    case 4:
      Stump(k);
      break;
    default:
      StoneWall(k);
  }
  return k;
}

}  // namespace kl::art
