// Reading the desktop's scale and fitting it to the screen.
#include "platform/common/scale_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace kl {

namespace {

// Turns the ways a desktop states its scale into one whole number and lowers it to what the screen
// holds. ChooseScale asks its sources in turn and takes the first usable answer; the parsers it
// calls share the convention that 0 means no answer, which lets the next source speak. PlaceWithin
// stands apart and only positions a window.
constexpr double kBaseDpi = 96;

// A number past kMaxScale is lowered to it, while 0 and negatives become 0, "not said".
int InRange(long n) { return n >= 1 ? static_cast<int>(std::min<long>(n, kMaxScale)) : 0; }

std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

}  // namespace

int ScaleFromXResources(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  int found = 0;
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string value = Trimmed(line.substr(colon + 1));
    char* end = nullptr;
    const double dpi = std::strtod(value.c_str(), &end);
    // An empty value needs its own test, since strtod then stops at the terminator as after a full
    // parse. A refused line leaves an earlier setting standing.
    if (value.empty() || *end != '\0' || !std::isfinite(dpi) || dpi <= 0 || dpi > 1e6) continue;
    // The last setting wins, as in the X resource database.
    found = ScaleFromDpi(dpi);
  }
  return found;
}

int ScaleFromDpi(double dpi) {
  if (!std::isfinite(dpi) || dpi <= 0 || dpi > 1e6) return 0;
  // Taking the ceiling after subtracting a half rounds halves down: 144 gives ceil(1.0) = 1, 145
  // gives ceil(1.01) = 2.
  return InRange(static_cast<long>(std::ceil(dpi / kBaseDpi - 0.5)));
}

int ScaleFromGdkScale(const std::string& value) {
  const std::string v = Trimmed(value);
  // Six digits at most keep strtol from overflowing; "2.5" and "-1" are refused whole.
  if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) return 0;
  return InRange(std::strtol(v.c_str(), nullptr, 10));
}

int FittingScale(const WindowShape& shape, int screenWidth, int screenHeight) {
  int n = 1;
  // The frame is added once, since it does not grow with the scale. Scale 1 is never tested, so it
  // is the answer even on a screen too small for it.
  while (n < kMaxScale && (n + 1) * shape.clientWidth + shape.frameWidth <= screenWidth &&
         (n + 1) * shape.clientHeight + shape.frameHeight <= screenHeight)
    ++n;
  return n;
}

int PlaceWithin(int wanted, int size, int origin, int extent) {
  // The origin is applied last, so a window larger than the extent starts at the origin and runs
  // over the far edge.
  return std::max(origin, std::min(wanted, origin + extent - size));
}

ScaleChoice ChooseScale(const ScaleAsked& asked, const WindowShape& shape) {
  ScaleChoice c;
  int wanted = InRange(asked.flag);
  if (!wanted) wanted = InRange(asked.waylandScale);
  // A non-zero waylandScale shuts out this source and the next two; a negative one therefore ends
  // at scale 1.
  if (!wanted && !asked.waylandScale) wanted = ScaleFromGdkScale(asked.gdkScale);
  if (!wanted && !asked.waylandScale) wanted = ScaleFromXResources(asked.xResources);
  if (!wanted && !asked.waylandScale) wanted = ScaleFromDpi(asked.monitorDpi);
  if (!wanted) wanted = 1;
  c.scale = wanted;
  if (asked.screenWidth > 0 && asked.screenHeight > 0) {
    c.scale = std::min(wanted, FittingScale(shape, asked.screenWidth, asked.screenHeight));
    if (c.scale < wanted) {
      c.note = "the scene at scale " + std::to_string(wanted) + " does not fit the screen (" +
               std::to_string(asked.screenWidth) + " x " + std::to_string(asked.screenHeight) +
               "); it is shown at scale " + std::to_string(c.scale);
    }
  }
  return c;
}

}  // namespace kl
