// Script commands and the JSON the replay writes.
#include "replay.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/game_probe.h"
#include "form/map_hot_areas.h"
#include "state/game_state_fields.h"
#include "toolkit/error.h"

namespace kl {

namespace {

using Json = nlohmann::ordered_json;

// Prints a line for every sound that opens, as the channels would play it.
class RecordingAudio : public AudioOutput {
 public:
  RecordingAudio(std::ostream& out, const TimerQueue*& clock) : out_(out), clock_(clock) {}
  void Open(int channel, const std::string& path) override {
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
};

struct ScriptError {
  std::string what;
};

int64_t ParseInt(const std::string& word, int64_t lo, int64_t hi) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || p != word.data() + word.size()) throw ScriptError{"not a whole number: " + word};
  if (v < lo || v > hi) throw ScriptError{"out of range: " + word};
  return v;
}

Json DumpState(TForm1& f) {
  Json gs;
  for (const GameStateField& field : kGameStateFields) gs[std::string(field.name)] = ReadField(f.state, field);
  Json open = Json::array();
  for (uint8_t v : f.state.LevelOpen) open.push_back(v);
  gs["LevelOpen"] = open;
  Json sprites;
  for (Sprite* s : f.Sprites()) {
    Json one;
    one["Left"] = s->Left;
    one["Top"] = s->Top;
    one["Width"] = s->Width;
    one["Height"] = s->Height;
    one["Visible"] = s->Visible;
    one["Picture"] = s->pictureFile.empty() ? Json(nullptr) : Json(s->pictureFile);
    sprites[s->name] = one;
  }
  Json label;
  label["Caption"] = f.Label1.Caption;
  label["Left"] = f.Label1.Left;
  label["Top"] = f.Label1.Top;
  label["Color"] = FontColourName(f.Label1.Color);
  Json map;
  map["Cursor"] = f.map.cursor == Cursor::crHandPoint ? "crHandPoint" : "crDefault";
  map["Enabled"] = f.map.Enabled;
  Json timers;
  for (Timer* t : f.AllTimers()) timers[t->Name()] = Json{{"Enabled", t->Enabled()}, {"Interval", t->Interval()}};
  Json form{{"Width", f.window.Width}, {"Height", f.window.Height}, {"DoubleBuffered", f.window.DoubleBuffered}};
  Json j;
  j["t"] = f.timers.Now();
  j["GameState"] = gs;
  j["sprites"] = sprites;
  j["Label1"] = label;
  j["map"] = map;
  j["timers"] = timers;
  j["Form1"] = form;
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

void SetValue(TForm1& f, const std::string& name, const std::string& value) {
  for (const GameStateField& field : kGameStateFields) {
    if (name == field.name) {
      field.write(f.state, ParseInt(value, field.lo, field.hi));
      return;
    }
  }
  if (name.rfind("LevelOpen[", 0) == 0 && name.size() == 12 && name[11] == ']') {
    int64_t n = ParseInt(name.substr(10, 1), 1, 5);
    f.state.LevelOpen[n - 1] = static_cast<uint8_t>(ParseInt(value, 0, 255));
    return;
  }
  auto dot = name.find('.');
  if (dot != std::string::npos) {
    const std::string sprite = name.substr(0, dot), prop = name.substr(dot + 1);
    // A timer's Interval or Enabled, with the timers' own rules: a new value restarts the period,
    // which is how a script puts two timers out of step to choose which of them ticks first.
    for (Timer* t : f.AllTimers()) {
      if (t->Name() != sprite) continue;
      if (prop == "Interval")
        t->SetInterval(static_cast<uint32_t>(ParseInt(value, 0, UINT32_MAX)));
      else if (prop == "Enabled")
        t->SetEnabled(ParseInt(value, 0, 1) == 1);
      else
        throw ScriptError{"unknown property: " + name};
      return;
    }
    for (Sprite* s : f.Sprites()) {
      if (s->name != sprite) continue;
      if (prop == "Visible") {
        s->Visible = ParseInt(value, 0, 1) == 1;
        return;
      }
      int32_t* target = prop == "Left"     ? &s->Left
                        : prop == "Top"    ? &s->Top
                        : prop == "Width"  ? &s->Width
                        : prop == "Height" ? &s->Height
                                           : nullptr;
      if (!target) throw ScriptError{"unknown property: " + name};
      *target = static_cast<int32_t>(ParseInt(value, INT32_MIN, INT32_MAX));
      return;
    }
  }
  throw ScriptError{"unknown name: " + name};
}

}  // namespace

int RunReplay(std::istream& script, std::ostream& out, std::ostream& err, const std::string& programName,
              const FileSource& files) {
  const TimerQueue* clock = nullptr;
  RecordingAudio audio(out, clock);
  ErrorReporter reporter(BoxTitle(programName), nullptr, nullptr);
  Game game(audio, files, reporter, nullptr);
  TForm1& form = GameProbe::Form(game);
  clock = &form.timers;
  // In the replay every box counts as closed at once, so every error is reported and printed.
  reporter.onReport = [&](const std::string& shown, int64_t now) {
    out << Json{{"t", now}, {"error", shown}}.dump() << "\n";
    reporter.BoxClosed(now);
  };
  game.Create();

  std::string line;
  int lineNo = 0;
  while (std::getline(script, line)) {
    ++lineNo;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    try {
      const std::string& cmd = w[0];
      auto need = [&](size_t n) {
        if (w.size() != n + 1) throw ScriptError{cmd + " takes " + std::to_string(n) + " argument(s)"};
      };
      if (cmd == "seed") {
        need(1);
        game.FixSeed(static_cast<uint32_t>(ParseInt(w[1], 0, UINT32_MAX)));
      } else if (cmd == "wait") {
        need(1);
        game.RunTimersUntil(game.Now() + ParseInt(w[1], 0, INT32_MAX));
      } else if (cmd == "key") {
        need(1);
        game.KeyDown(static_cast<uint16_t>(ParseInt(w[1], 0, 65535)));
      } else if (cmd == "move") {
        need(2);
        game.MouseMove(static_cast<int32_t>(ParseInt(w[1], INT32_MIN, INT32_MAX)),
                       static_cast<int32_t>(ParseInt(w[2], INT32_MIN, INT32_MAX)));
      } else if (cmd == "click") {
        need(2);
        game.Click(static_cast<int32_t>(ParseInt(w[1], INT32_MIN, INT32_MAX)),
                   static_cast<int32_t>(ParseInt(w[2], INT32_MIN, INT32_MAX)));
      } else if (cmd == "set") {
        need(2);
        SetValue(form, w[1], w[2]);
      } else if (cmd == "tables") {
        need(0);
        out << Tables().dump() << "\n";
      } else if (cmd == "dump") {
        need(0);
        out << DumpState(form).dump() << "\n";
      } else {
        throw ScriptError{"unknown command: " + cmd};
      }
    } catch (const ScriptError& e) {
      out.flush();
      err << "kladivo-replay: script line " << lineNo << ": " << e.what << "\n";
      return 2;
    }
  }
  out.flush();
  return 0;
}

}  // namespace kl
