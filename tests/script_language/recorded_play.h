// A game played through a loop like the window's (ticks taken late, by whole passes), with its
// session recorded, for the session tests. The loop only drives the game: the recorder hears it
// all at the game's door.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "app/game_probe.h"
#include "form/map_hot_areas.h"
#include "session/session_recorder.h"
#include "support/fixtures.h"

namespace kl::test {

struct RecordedPlay {
  MemoryFiles files;
  RecordingAudio audio;
  ErrorReporter reporter{"kladivo", nullptr, nullptr};  // a box stays open until Close
  Game game{audio, files, reporter, nullptr};
  TForm1& form = GameProbe::Form(game);
  std::ostringstream out;
  std::unique_ptr<SessionRecorder> recorder;
  int64_t now = 0;
  uint32_t passes = 0;

  // Each level set-up draws the next seed from 1000 on, as if from the clock: the session must
  // carry them, since the playback's own clock gives others.
  explicit RecordedPlay(const MemoryFiles& startFiles = GameFiles()) : files(startFiles) {
    form.clockSeed = [n = 1000u]() mutable { return n++; };
    game.Create();
    recorder = std::make_unique<SessionRecorder>(game, out);
  }

  // One pass of the loop `ms` after the last: the ticks due by then, as the real loop takes them.
  void Pass(int64_t ms) {
    now += ms;
    if (auto due = game.NextDue(); due && *due <= now) game.RunDueTimers(now);
    ++passes;
  }
  // Passes of uneven length, from 1 to 23 ms, over `ms`: ticks come late and periods are missed.
  void Run(int64_t ms) {
    const int64_t until = now + ms;
    while (now < until) Pass(1 + (passes * 7919u) % 23);
  }
  void Key(uint16_t code) { game.KeyDown(code); }
  void Click(int32_t x, int32_t y) {
    game.MouseMove(x, y);
    game.MousePress(x, y, true);
    Pass(3);
    game.MouseRelease(x, y, true);
  }
  void ChooseLevel(int level) {
    const HotArea& a = kHotAreas[level - 1];
    Click((a.xFrom + a.xTo) / 2, (a.yFrom + a.yTo) / 2);
  }
  // The platform's box: the player closes it.
  void CloseBox() { reporter.BoxClosed(now); }
  std::string End() {
    recorder->End();
    return out.str();
  }
};

}  // namespace kl::test
