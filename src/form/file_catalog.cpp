// The list of the game's files, built from the tables that the rules read.
#include "form/file_catalog.h"

#include <algorithm>

#include "form/common_files.h"
#include "form/layout.h"
#include "form/level_table.h"
#include "form/poses.h"

namespace kl {

// Joins a fixed set of files with those named in each kLevels row, so a file name or size changed
// in the level table reaches these lists by itself. Pictures keep the order in which they are
// added and are not checked for repeats, while sounds come back sorted and without repeats.
std::vector<PictureFile> AllPictureFiles() {
  std::vector<PictureFile> out = {
      {kMapPicture, kFormWidth, kFormHeight, false},
      {kEndPicture, kFormWidth, kFormHeight, false},
      {kTrampolinePicture, kTrampolineSize, kTrampolineSize, false},
      {kHealthBarPicture, kHealthFull, kHealthBarHeight, false},
      {kCoinIconPicture, kCoinIconWidth, kCoinIconHeight, true},
      {kCoinPicture, kCoinSize, kCoinSize, true},
      {kBulletRightPicture, kBulletWidth, kBulletHeight, true},
      {kBulletLeftPicture, kBulletWidth, kBulletHeight, true},
  };
  for (const char* pose : kPoseFiles) out.push_back({pose, kPoseWidth, kPoseHeight, true});
  for (const LevelRow& r : kLevels) {
    out.push_back({r.background, kSceneWidth, kBackgroundHeight, false});
    out.push_back({r.platform, kSceneWidth, kGroundHeight, false});
    out.push_back({r.hammer, r.hammerWidth, kHammerHeight, true});
    out.push_back({r.enemy, r.enemySize.width, r.enemySize.height, true});
    out.push_back({r.wall, r.wallSize.width, r.wallSize.height, true});
  }
  return out;
}

std::vector<std::string> AllSoundFiles() {
  std::vector<std::string> out = {kShotSound, kLaserShotSound, kCoinSound, kTrampolineSound};
  for (const LevelRow& r : kLevels) {
    // The row's shot column is left out, since both files it uses already open the list.
    for (const char* s : {r.music, r.hammerLanding, r.enemyVoice, r.enemyHit, r.enemyDeath}) out.push_back(s);
  }
  // std::unique drops only neighbouring repeats, so equal names must first be sorted together;
  // level 1 uses one file for enemyHit and enemyDeath, and it stays once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace kl
