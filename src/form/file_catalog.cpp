// The list of the game's files, built from the tables that the rules read.
#include "form/file_catalog.h"

#include <algorithm>

#include "form/common_files.h"
#include "form/level_table.h"
#include "form/poses.h"

namespace kl {

std::vector<PictureFile> AllPictureFiles() {
  std::vector<PictureFile> out = {
      {kMapPicture, kFormWidth, kFormHeight, false},
      {kEndPicture, kFormWidth, kFormHeight, false},
      {kTrampolinePicture, 40, 40, false},
      {kHealthBarPicture, kHealthFull, 32, false},
      {kCoinIconPicture, 143, 64, true},
      {kCoinPicture, kCoinSize, kCoinSize, true},
      {kBulletRightPicture, 50, 20, true},
      {kBulletLeftPicture, 50, 20, true},
  };
  for (const char* pose : kPoseFiles) out.push_back({pose, kPoseWidth, kPoseHeight, true});
  for (const LevelRow& r : kLevels) {
    out.push_back({r.background, 1200, 580, false});
    out.push_back({r.platform, 1200, 60, false});
    out.push_back({r.hammer, r.hammerWidth, 159, true});
    out.push_back({r.enemy, r.enemyWidth, r.enemyHeight, true});
    out.push_back({r.wall, r.wallWidth, r.wallHeight, true});
  }
  return out;
}

std::vector<std::string> AllSoundFiles() {
  std::vector<std::string> out = {kShotSound, kLaserShotSound, kCoinSound, kTrampolineSound};
  for (const LevelRow& r : kLevels) {
    for (const char* s : {r.music, r.hammerLanding, r.enemyVoice, r.enemyHit, r.enemyDeath}) out.push_back(s);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace kl
