// The loop's figures of the frames it composed and showed, and their printing for the benchmark.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/game.h"

namespace kl {

// Figures of the frames shown, for measuring (KLADIVO_FRAME_STATS, bench/run.sh). Only the counts
// are kept always; times are taken only when the loop is asked to measure.
struct FrameStats {
  uint64_t skipped = 0, composed = 0, presented = 0;  // skipped: nothing visible had changed
  uint64_t passes = 0;                                // of the loop: each one wait
  std::vector<float> composeMs, showMs;               // each frame's, when measured (show: copy + present)
  int64_t firstShownUnixMs = 0;                       // wall time of the first frame shown
};

// One line per figure, "kladivo-stats NAME VALUES...", for bench/run.sh to read: the frames
// composed and shown, how long composing and showing them took, when the first was shown, and
// each timer's ticks and lost periods.
void PrintFrameStats(const FrameStats& s, const std::vector<TimerFigures>& timers, std::ostream& out);

}  // namespace kl
