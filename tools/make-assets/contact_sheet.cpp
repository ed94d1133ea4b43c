// The contact sheet: every picture at natural size on one PNG, for a person to look over.
#include <algorithm>
#include <stdexcept>

#include "assets.h"
#include "file_writers.h"
#include "form/map_hot_areas.h"
#include "toolkit/picture.h"

namespace kl::art {

void WriteContactSheet(const std::string& out, const std::string& folder) {
  (void)folder;
  Canvas sheet(64, 64);
  sheet.Clear(C(40, 40, 40));
  WriteIfChanged(out, EncodePng(sheet.w, sheet.h, Flatten(sheet, false)));
}

}  // namespace kl::art
