// Where the text's font file is on this system.
#pragma once

#include <string>

namespace kl {

struct FontChoice {
  std::string file;  // empty when the system knows no scalable font at all
  std::string note;  // set when another family stands in for the one asked for
};

// The file of `family`: where the system keeps it when it is there (on Linux fontconfig's start
// reads its whole configuration, about 10 ms of the game's start), else as the system's font
// service answers.
FontChoice FindFont(const std::string& family);
// The file of `family` as the system's font service answers (fontconfig on Linux), or of the
// sans-serif font it offers in its place.
FontChoice AskFontconfig(const std::string& family);

}  // namespace kl
