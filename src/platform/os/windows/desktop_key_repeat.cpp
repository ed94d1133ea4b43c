// The key repeat as Windows' keyboard settings have it (Control Panel, Keyboard).
#include "platform/os/desktop_key_repeat.h"

#include <windows.h>

namespace kl {

std::optional<DesktopRepeat> DesktopKeyRepeat(const std::string&) {
  // The delay is 0..3, a quarter of a second more each step; the speed 0..31, from about 2.5
  // to about 30 repeats a second.
  int delay = 0;
  DWORD speed = 0;
  if (!SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0) ||
      !SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0)) {
    return std::nullopt;
  }
  if (delay < 0 || delay > 3 || speed > 31) return std::nullopt;
  // 2.5 + speed * 27.5 / 31 a second, as repeats per 62 seconds (155 + 55 * speed).
  return DesktopRepeat{250 * (delay + 1), 155 + 55 * static_cast<int64_t>(speed), 62000};
}

}  // namespace kl
