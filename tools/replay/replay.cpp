// The harness around the script runner: the game with no window, and the JSON lines it writes.
#include "replay.h"

#include <nlohmann/json.hpp>

#include "app/game_probe.h"
#include "form/map_hot_areas.h"
#include "session/script_runner.h"
#include "session/state_fields.h"

namespace kl {

namespace {

using Json = nlohmann::ordered_json;

// Prints a line for every sound that opens, as the channels would play it (not for a session,
// whose playback prints only its verdict and the final state).
class RecordingAudio : public AudioOutput {
 public:
  RecordingAudio(std::ostream& out, const TimerQueue*& clock, const bool& quiet)
      : out_(out), clock_(clock), quiet_(quiet) {}
  void Open(int channel, const std::string& path) override {
    if (quiet_) return;
    Json j;
    j["t"] = clock_ ? clock_->Now() : 0;
    j["sound"] = "MP" + std::to_string(channel + 1);
    j["file"] = path;
    out_ << j.dump() << "\n";
  }
  void Close(int) override {}
  void Play(int) override {}

 private:
  std::ostream& out_;
  const TimerQueue*& clock_;
  const bool& quiet_;
};

// The state's values nested by their dotted names; "X[n]" names the n-th element of the array X.
Json DumpState(TForm1& f) {
  Json j;
  j["t"] = f.timers.Now();
  for (const StateField& field : ReadState(f)) {
    Json* node = &j;
    std::string name = field.name;
    for (auto dot = name.find('.'); dot != std::string::npos; dot = name.find('.')) {
      node = &(*node)[name.substr(0, dot)];
      name.erase(0, dot + 1);
    }
    Json value = field.kind == StateField::Kind::Number ? Json(field.number)
                 : field.kind == StateField::Kind::Flag ? Json(field.number != 0)
                 : field.kind == StateField::Kind::Text ? Json(field.text)
                                                        : Json(nullptr);
    const auto bracket = name.find('[');
    if (bracket != std::string::npos)
      (*node)[name.substr(0, bracket)].push_back(std::move(value));
    else
      (*node)[name] = std::move(value);
  }
  return j;
}

// The game's fixed tables that a tester outside the code needs (the end-to-end suite finds the
// map's places with them), so that they are never copied by hand.
Json Tables() {
  Json areas = Json::array();
  for (const HotArea& a : kHotAreas)
    areas.push_back(Json{{"level", a.level}, {"xFrom", a.xFrom}, {"xTo", a.xTo}, {"yFrom", a.yFrom}, {"yTo", a.yTo}});
  return Json{{"tables", Json{{"hotAreas", areas}}}};
}

}  // namespace

int RunReplay(std::istream& script, std::ostream& out, std::ostream& err, const std::string& programName,
              const FileSource& files) {
  const TimerQueue* clock = nullptr;
  bool session = false;
  RecordingAudio audio(out, clock, session);
  ErrorReporter reporter(BoxTitle(programName), nullptr, nullptr);
  Game game(audio, files, reporter, nullptr);
  TForm1& form = GameProbe::Form(game);
  clock = &form.timers;
  ScriptRunner runner(game, script);
  // In a script every box counts as closed at once, so every error is reported and printed; a
  // session's boxes stay open until its box-closed lines, as the player left them.
  session = runner.IsSession();
  reporter.onReport = [&](const std::string& shown, int64_t now) {
    if (session) return;
    out << Json{{"t", now}, {"error", shown}}.dump() << "\n";
    reporter.BoxClosed(now);
  };
  runner.onDump = [&] { out << DumpState(form).dump() << "\n"; };
  runner.onTables = [&] { out << Tables().dump() << "\n"; };
  game.Create();

  const ScriptRunner::Outcome outcome = runner.Run();
  const std::string name = "kladivo-replay: ";
  if (outcome == ScriptRunner::Outcome::BadLine) {
    out.flush();
    err << name << runner.message() << "\n";
    return 2;
  }
  if (!session) {
    out.flush();
    return 0;
  }
  // A session ends with the state it came to and the verdict.
  out << DumpState(form).dump() << "\n";
  out.flush();
  return TellVerdict(runner, err, name);
}

}  // namespace kl
