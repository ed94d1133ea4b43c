// A picture control of the window: a rectangle, flags and a picture drawn at natural size.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/checked.h"
#include "toolkit/picture.h"

namespace kl {

enum class Cursor { crDefault, crHandPoint };

struct Sprite {
  std::string name;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Visible = true;
  bool Transparent = false;
  bool Enabled = true;
  Cursor cursor = Cursor::crDefault;
  PicturePtr picture;       // none until a picture is loaded
  std::string pictureFile;  // the name last loaded, empty for none

  // One past the last column / row; raises "Integer overflow" like all position arithmetic.
  int32_t Right() const { return Add(Left, Width); }
  int32_t Bottom() const { return Add(Top, Height); }
  bool Contains(int32_t x, int32_t y) const {
    return x >= Left && y >= Top && (int64_t)x < (int64_t)Left + Width && (int64_t)y < (int64_t)Top + Height;
  }

  // Reads the file anew from `files`; on failure raises and keeps the old picture.
  void LoadPicture(const FileSource& files, const std::string& file) {
    picture = LoadPictureFile(files, file);
    pictureFile = file;
  }
};

}  // namespace kl
