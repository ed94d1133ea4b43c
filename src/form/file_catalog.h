// Every picture and sound file the game reads, with the size each picture is drawn at.
#pragma once

#include <string>
#include <vector>

namespace kl {

struct PictureFile {
  std::string name;
  int width;
  int height;
  bool keyed;  // a bitmap shown in a transparent sprite: its bottom-left colour is see-through
};

std::vector<PictureFile> AllPictureFiles();
std::vector<std::string> AllSoundFiles();  // each once

}  // namespace kl
