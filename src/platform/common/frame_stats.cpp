// Printing the frame figures.
#include "platform/common/frame_stats.h"

#include <algorithm>

namespace kl {

namespace {

// Writes the counts, the median and 95th percentile times, and a line per timer as plain text. The
// percentile rounds to the nearest rank: 4 values at 0.5 give index 2. It takes a copy because
// nth_element reorders it, and an empty list, as when times were not measured, gives 0.
double Percentile(std::vector<float> v, double q) {
  if (v.empty()) return 0;
  const size_t k = static_cast<size_t>(q * (v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + k, v.end());
  return v[k];
}

}  // namespace

void PrintFrameStats(const FrameStats& s, const std::vector<TimerFigures>& timers, std::ostream& out) {
  out << "kladivo-stats frames composed " << s.composed << " shown " << s.presented << " skipped " << s.skipped << "\n"
      << "kladivo-stats loop passes " << s.passes << "\n"
      << "kladivo-stats compose-ms median " << Percentile(s.composeMs, 0.5) << " p95 " << Percentile(s.composeMs, 0.95)
      << "\n"
      << "kladivo-stats present-ms median " << Percentile(s.showMs, 0.5) << " p95 " << Percentile(s.showMs, 0.95)
      << "\n"
      << "kladivo-stats first-frame-unix-ms " << s.firstShownUnixMs << "\n";
  for (const TimerFigures& t : timers) {
    out << "kladivo-stats timer " << t.name << " ticks " << t.ticks << " missed " << t.missed << "\n";
  }
  // Pushes out buffered lines before returning.
  out << std::flush;
}

}  // namespace kl
