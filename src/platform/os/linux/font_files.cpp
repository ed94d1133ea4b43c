// Finding the text's font on Linux: the distributions' usual places, else fontconfig.
#include "platform/os/font_files.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>
#include <utility>

namespace kl {

namespace {

std::string PatternString(FcPattern* p, const char* object) {
  FcChar8* v = nullptr;
  return FcPatternGetString(p, object, 0, &v) == FcResultMatch && v ? reinterpret_cast<const char*>(v) : "";
}

// The best scalable match fontconfig gives for a family name: {file, family}.
std::pair<std::string, std::string> Match(const std::string& family) {
  std::pair<std::string, std::string> found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return found;
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    found = {PatternString(match, FC_FILE), PatternString(match, FC_FAMILY)};
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

// Where the packages of Debian and Ubuntu, Fedora, and Arch put the game's font.
struct KnownFontFile {
  const char* family;
  const char* file;
};
constexpr KnownFontFile kKnownFontFiles[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"DejaVu Sans", "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf"},
    {"DejaVu Sans", "/usr/share/fonts/TTF/DejaVuSans.ttf"},
};

bool IsReadableFile(const char* file) {
  struct stat st {};
  return stat(file, &st) == 0 && S_ISREG(st.st_mode) && access(file, R_OK) == 0;
}

}  // namespace

FontChoice FindFont(const std::string& family) {
  for (const KnownFontFile& known : kKnownFontFiles) {
    if (family == known.family && IsReadableFile(known.file)) return FontChoice{known.file, ""};
  }
  return AskFontconfig(family);
}

FontChoice AskFontconfig(const std::string& family) {
  FontChoice c;
  if (!FcInit()) {
    c.note = "fontconfig cannot start; text is not shown";
    return c;
  }
  auto [file, got] = Match(family);
  if (file.empty() || got != family) {
    // fontconfig offers a stand-in for a missing family; ask for a sans-serif one outright.
    std::tie(file, got) = Match("sans-serif");
    if (file.empty()) {
      c.note = family + " is not installed and fontconfig offers no other font; text is not shown";
      return c;
    }
    c.note = family + " is not installed; the text uses " + got + " (" + file + ")";
  }
  c.file = file;
  return c;
}

}  // namespace kl
