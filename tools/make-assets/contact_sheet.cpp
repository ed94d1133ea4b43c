// The contact sheet: every picture at natural size on one PNG, and a composed scene of each level.
#include <algorithm>
#include <stdexcept>

#include "assets.h"
#include "file_writers.h"
#include "form/common_files.h"
#include "form/file_catalog.h"
#include "form/layout.h"
#include "form/level_table.h"
#include "form/map_hot_areas.h"
#include "form/poses.h"
#include "toolkit/picture.h"

namespace kl::art {

namespace {

struct Sheet {
  int w, h;
  std::vector<Rgb8> px;
  Sheet(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, Rgb8{48, 48, 52}) {}
  void Put(int x, int y, Rgb8 c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  // Draws a picture; a keyed one leaves its see-through pixels showing what lies below.
  void Draw(const Picture& p, int dx, int dy, bool keyed, int clipW = 1 << 30, int clipH = 1 << 30) {
    const uint32_t key = p.KeyColour();
    for (int y = 0; y < std::min(p.height, clipH); ++y)
      for (int x = 0; x < std::min(p.width, clipW); ++x) {
        const uint32_t c = p.At(x, y);
        if (keyed && c == key) continue;
        Put(dx + x, dy + y, {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
      }
  }
  void Checker(int x0, int y0, int cw, int ch) {
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x)
        Put(x0 + x, y0 + y, ((x / 8 + y / 8) % 2) ? Rgb8{200, 200, 200} : Rgb8{150, 150, 150});
  }
  void Frame(int x0, int y0, int x1, int y1, Rgb8 c, int t = 2) {
    for (int k = 0; k < t; ++k) {
      for (int x = x0 - k; x <= x1 + k; ++x) Put(x, y0 - k, c), Put(x, y1 + k, c);
      for (int y = y0 - k; y <= y1 + k; ++y) Put(x0 - k, y, c), Put(x1 + k, y, c);
    }
  }
};

}  // namespace

void WriteContactSheet(const std::string& out, const std::string& folder) {
  const DiskFiles disk;
  auto load = [&](const std::string& name) { return LoadPictureFile(disk, folder + "/" + name); };
  const int gap = 16, sceneW = 1200, sceneH = 580;
  const std::vector<PictureFile> files = AllPictureFiles();

  // Layout: the map, the end picture, then one composed scene per level, then every small
  // picture in rows.
  int width = 2 * kFormWidth + 3 * gap;
  std::vector<std::pair<const PictureFile*, std::pair<int, int>>> small;
  int x = gap, y = 0, rowH = 0;
  const int topBlock = gap + kFormHeight + gap + 3 * (sceneH + gap);
  y = topBlock;
  for (const PictureFile& f : files) {
    if (f.width >= 1000) continue;
    if (x + f.width + gap > width) {
      x = gap;
      y += rowH + gap;
      rowH = 0;
    }
    small.push_back({&f, {x, y}});
    x += f.width + gap;
    rowH = std::max(rowH, f.height);
  }
  Sheet s(width, y + rowH + gap);

  s.Draw(*load(kMapPicture), gap, gap, false);
  for (const HotArea& a : kHotAreas) s.Frame(gap + a.xFrom, gap + a.yFrom, gap + a.xTo, gap + a.yTo, {255, 40, 40});
  s.Frame(gap + 336, gap + 8, gap + 448, gap + 96, {40, 40, 255});  // the end picture's corner
  s.Draw(*load(kEndPicture), 2 * gap + kFormWidth, gap, false);

  // Each level as the game lays it out at its start.
  for (const LevelRow& r : kLevels) {
    const int i = r.level - 1;
    const int ox = gap + (i % 2) * (sceneW + gap), oy = 2 * gap + kFormHeight + (i / 2) * (sceneH + gap);
    s.Draw(*load(r.background), ox, oy, false);
    s.Draw(*load(kHealthBarPicture), ox + 160 + r.enemySize.width / 2 - 68 + 700, oy + 315, false,
           kHealthFull - 43 * (i % 3));
    s.Draw(*load(kPoseFiles[i % 4]), ox + 60 + i * 10, oy + kGroundTop - kPoseHeight, true);
    s.Draw(*load(r.platform), ox, oy + kGroundTop, false);
    s.Draw(*load(r.hammer), ox + 480, oy + 120, true);
    s.Draw(*load(kTrampolinePicture), ox + 380, oy + 480, false);
    const int wallTop = kGroundTop - r.wallSize.height - r.wallLift;
    s.Draw(*load(r.wall), ox + 180, oy + wallTop, true);
    s.Draw(*load(kBulletRightPicture), ox + 120, oy + 440, true);
    s.Draw(*load(kCoinIconPicture), ox + 971, oy + 20, true);
    s.Draw(*load(kCoinPicture), ox + 560, oy + 392, true);
    s.Draw(*load(r.enemy), ox + 860, oy + r.enemyBaseLine - r.enemySize.height, true);
  }
  // In the scenes the right half shows nothing of the bottom row; keep the sheet tidy.
  for (auto& [f, at] : small) {
    if (f->keyed) s.Checker(at.first, at.second, f->width, f->height);
    s.Draw(*load(f->name), at.first, at.second, f->keyed);
  }
  WriteIfChanged(out, EncodePng(s.w, s.h, s.px));
}

}  // namespace kl::art
