// Test fixtures: the form with a recording sound output, and the replay run in-process.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_probe.h"
#include "replay.h"
#include "support/game_files.h"
#include "support/state_printing.h"

namespace kl::test {

using Json = nlohmann::ordered_json;

// Lays a sprite's rectangle out in one line.
inline void Place(Sprite& s, int32_t left, int32_t top, int32_t width, int32_t height) {
  s.Left = left;
  s.Top = top;
  s.Width = width;
  s.Height = height;
}

// Remembers every sound that opened, by channel number (1..6) and file; `onOpen` may make an open
// fail as a sound system would (or as a programming error would).
class RecordingAudio : public AudioOutput {
 public:
  void Open(int channel, const std::string& path) override {
    if (onOpen) onOpen(channel + 1, path);
    opened.emplace_back(channel + 1, path);
  }
  std::function<void(int channel, const std::string& path)> onOpen;
  void Close(int channel) override { closed.push_back(channel + 1); }
  void Play(int) override {}
  std::vector<std::pair<int, std::string>> opened;
  std::vector<int> closed;
};

// A game with no window: the handlers can be called directly on `f`, or through `game`'s events.
// It reads its own copy of the game's files, so a test may take one away (`files.Remove`).
struct GameFixture : ::testing::Test {
  MemoryFiles files;
  RecordingAudio audio;
  std::vector<std::string> errors;  // as shown to the player
  ErrorReporter reporter{"kladivo", nullptr, nullptr};
  Game game{audio, files, reporter, nullptr};
  TForm1& f = GameProbe::Form(game);
  GameState& s = f.state;

  GameFixture() : GameFixture(GameFiles()) {}
  // A game that starts on a copy of other files, e.g. another test's after it took one away.
  explicit GameFixture(const MemoryFiles& startFiles) : files(startFiles) {
    reporter.onReport = [this](const std::string& shown, int64_t now) {
      errors.push_back(shown);
      reporter.BoxClosed(now);
    };
    game.FixSeed(1);
    game.Create();
  }
};

// Output of a replay script, line by line.
struct ReplayResult {
  int status = 0;
  std::vector<Json> lines;
  std::string err;

  std::vector<Json> Dumps() const {
    std::vector<Json> out;
    for (const Json& j : lines)
      if (j.contains("GameState")) out.push_back(j);
    return out;
  }
  std::vector<Json> Sounds() const {
    std::vector<Json> out;
    for (const Json& j : lines)
      if (j.contains("sound")) out.push_back(j);
    return out;
  }
  std::vector<Json> Errors() const {
    std::vector<Json> out;
    for (const Json& j : lines)
      if (j.contains("error")) out.push_back(j);
    return out;
  }
};

// A sprite's field and a GameState field in a replay's dump.
inline int32_t Num(const Json& dump, const char* sprite, const char* field) {
  return dump["sprites"][sprite][field].get<int32_t>();
}
inline int32_t Field(const Json& dump, const char* name) { return dump["GameState"][name].get<int32_t>(); }

// Runs the script on the build's files, or on other files (e.g. a copy with one damaged).
inline ReplayResult Replay(const std::string& script, const FileSource& source = GameFiles()) {
  std::istringstream in(script);
  std::ostringstream out, err;
  ReplayResult r;
  r.status = RunReplay(in, out, err, "kladivo-replay", source);
  r.err = err.str();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) r.lines.push_back(Json::parse(line));
  return r;
}

}  // namespace kl::test
