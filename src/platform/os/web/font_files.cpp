// The text's font in the browser: the page's files carry DejaVu Sans beside the game's own.
#include "platform/os/font_files.h"

namespace kl {

namespace {
// Where web.sh packs the font in the page's file system.
constexpr const char* kPackedFont = "/fonts/DejaVuSans.ttf";
}  // namespace

FontChoice FindFont(const std::string& family) { return AskFontconfig(family); }

FontChoice AskFontconfig(const std::string& family) {
  FontChoice c{kPackedFont, ""};
  if (family != "DejaVu Sans") c.note = "the page carries only DejaVu Sans, shown in place of " + family;
  return c;
}

}  // namespace kl
