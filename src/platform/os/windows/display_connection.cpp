// Windows' display: no display server beside SDL's use of it, so no threads to prepare and no
// errors to filter; the desktop's scale is the monitor's dots per inch, which the program sees
// because its manifest makes it per-monitor DPI aware.
#include "platform/os/display_connection.h"

// windows.h first: the headers after it build on its types.
#include <windows.h>

#include <shellscalingapi.h>

namespace kl {

void PrepareDisplayThreads() {}

bool DisplayThreadSafe() { return false; }

void FilterDisplayErrors(const std::string& driver) { (void)driver; }

std::string DesktopResources(const std::string& driver) {
  (void)driver;
  return "";
}

int MonitorDpi() {
  // The monitor the window starts on: the primary one, where the designed place lies.
  const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  UINT x = 0, y = 0;
  if (monitor && GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y) == S_OK) return static_cast<int>(x);
  // Before Windows 8.1, or refused: the system's one setting.
  if (HDC screen = GetDC(nullptr)) {
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
  }
  return 0;
}

}  // namespace kl
