// The commands of a script and of a session, and a session's checks.
#include "session/script_runner.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "app/game_probe.h"
#include "app/version.h"
#include "session/game_file_digests.h"
#include "session/state_fields.h"
#include "state/game_state_fields.h"

namespace kl {

namespace {

// Turns the lines of a script or a session into calls on a running game and, for a session, tells
// whether the game still behaves as recorded. ReadCommand parses one line ahead into next_; Step
// takes it, moves the clock to the line's time and hands it to RunCommand. The parsing helpers
// throw LineError, which Step turns into a BadLine outcome through Fail. An event that does not
// fit is only noted by Diverged, and play goes on until a checkpoint, the session's end or a cut
// reports it. Once the outcome is no longer Running, nothing more is read.
struct LineError {
  std::string what;
};

// The whole word must be the number: "12x" stops at the x and an empty word gives no digits, so
// both are refused, and so is "+5", since from_chars takes a minus sign but no plus.
int64_t ParseInt(const std::string& word, int64_t lo, int64_t hi) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // Twenty nines overflow 64 bits, yet from_chars still reads to the word's end; that case is told
  // as out of range, while digits followed by other characters fall through to "not a whole
  // number".
  if (ec == std::errc::result_out_of_range && p == word.data() + word.size())
    throw LineError{"out of range: " + Printable(word)};
  if (ec != std::errc() || p != word.data() + word.size()) throw LineError{"not a whole number: " + Printable(word)};
  if (v < lo || v > hi) throw LineError{"out of range: " + Printable(word)};
  return v;
}

int32_t ParseCoordinate(const std::string& word) { return static_cast<int32_t>(ParseInt(word, INT32_MIN, INT32_MAX)); }

bool ParseButton(const std::string& word) {
  if (word == "left") return true;
  if (word == "right") return false;
  throw LineError{"a mouse button is left or right: " + Printable(word)};
}

// Sixteen lower-case hex digits; capitals are refused. The "-" of an unreadable file is no digest
// here, so the header's file line tests for it separately.
bool IsDigest(const std::string& word) {
  if (word.size() != 16) return false;
  for (char c : word)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Tries the game state's fields, then LevelOpen[n], then NAME.PROPERTY, with timers looked up
// before sprites. Each match returns or throws, so only a name that matched nowhere reaches the
// last throw.
void SetValue(TForm1& f, const std::string& name, const std::string& value) {
  for (const GameStateField& field : kGameStateFields) {
    if (name == field.name) {
      field.write(f.state, ParseInt(value, field.lo, field.hi));
      return;
    }
  }
  // "LevelOpen[3]" has 12 characters: the prefix takes 10, the digit is at index 10 and the
  // bracket at 11. The script counts levels from 1, the array from 0, so 3 writes element 2, and 7
  // is told as out of range rather than as an unknown name.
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
        throw LineError{"unknown property: " + Printable(name)};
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
      if (!target) throw LineError{"unknown property: " + Printable(name)};
      *target = static_cast<int32_t>(ParseInt(value, INT32_MIN, INT32_MAX));
      return;
    }
  }
  throw LineError{"unknown name: " + Printable(name)};
}

}  // namespace

ScriptRunner::ScriptRunner(Game& game, std::istream& in) : game_(game), form_(GameProbe::Form(game)), reader_(in) {}

std::string ScriptRunner::Where() const {
  return std::string(session_ ? "session" : "script") + " line " + std::to_string(line_);
}

// Settles the outcome and its message. After this ReadCommand reads no more, so callers just
// return.
void ScriptRunner::Fail(Outcome o, const std::string& why) {
  outcome_ = o;
  message_ = why;
  // A session cut short after an event that did not fit is out of step: no checkpoint came to
  // say so, but the recording's events say it.
  if (o == Outcome::Cut && !firstDivergence_.empty()) {
    outcome_ = Outcome::OutOfStep;
    message_ = DivergedAfterLastCheck() + "\n  and then " + why;
  }
  // ReadCommand looks at next_ before it looks at the outcome, so a command left here would still
  // run after the failure.
  next_.reset();
}

// Reads the next line that holds a command into next_; false at the end or on a bad line.
bool ScriptRunner::ReadCommand() {
  // IsSession, NextAt and Step all come through here; a command already read ahead stays in next_
  // until Step takes it, so peeking loses nothing.
  if (next_) return true;
  if (outcome_ != Outcome::Running || atEnd_) return false;
  std::string text;
  for (;;) {
    const LineReader::Result r = reader_.Next(text);
    line_ = reader_.Number();
    if (r == LineReader::Result::End) {
      atEnd_ = true;
      return false;
    }
    // Sets a failure of the reading itself apart from a line that was read but makes no sense, as
    // both end in BadLine.
    readFailed_ =
        r == LineReader::Result::TooLong || r == LineReader::Result::TooLarge || r == LineReader::Result::Unreadable;
    if (r == LineReader::Result::TooLong) {
      Fail(Outcome::BadLine, Where() + ": longer than " + std::to_string(LineReader::kMaxLength) + " characters");
      return false;
    }
    if (r == LineReader::Result::TooLarge) {
      Fail(Outcome::BadLine, Where() + ": the file goes on past " + std::to_string(LineReader::kMaxBytes >> 20) +
                                 " MiB, the most a session or script may hold");
      return false;
    }
    if (r == LineReader::Result::Unreadable) {
      Fail(Outcome::BadLine, line_ == 0 ? "the file cannot be read: " + reader_.why()
                                        : Where() + ": the file cannot be read past this line: " + reader_.why());
      return false;
    }
    // The recorder ends every line: a last line without its end was cut off while being written.
    if (session_ && !reader_.Complete()) {
      Fail(Outcome::Cut, Where() + ": cut short in the middle; the session played up to the line before");
      return false;
    }
    auto hash = text.find('#');
    if (hash != std::string::npos) text.resize(hash);
    std::istringstream words(text);
    Command c;
    c.line = line_;
    // Counted after the comment is cut off, plus one for the end of line; Step adds these up for
    // its bound on what one moment may hold.
    c.bytes = static_cast<int64_t>(text.size()) + 1;
    for (std::string s; words >> s;) c.words.push_back(s);
    if (c.words.empty()) continue;
    // "@1500 key 32" becomes the time 1500 and the words "key 32". A lone "@" is too short for a
    // time, so it stays as the command word and is refused later as unknown.
    if (c.words[0].size() > 1 && c.words[0][0] == '@') {
      try {
        c.at = ParseInt(c.words[0].substr(1), 0, kLatestMs);
      } catch (const LineError& e) {
        Fail(Outcome::BadLine, Where() + ": the time after @ is " + e.what);
        return false;
      }
      c.words.erase(c.words.begin());
      if (c.words.empty()) {
        Fail(Outcome::BadLine, Where() + ": a time with no command");
        return false;
      }
    }
    // The first command decides for the whole file whether it is a session. This comes after the
    // time is taken off, so "@0 session ..." still counts as one and is then refused for naming a
    // time.
    if (!readAny_) {
      readAny_ = true;
      session_ = c.words[0] == "session";
    }
    next_ = std::move(c);
    return true;
  }
}

// Peeks at the first command without running it, so it can be asked before the first Step. A bad
// first line fails here already, and the next Step returns that outcome.
bool ScriptRunner::IsSession() {
  ReadCommand();
  return session_;
}

// Empty in two cases: no command can be read any more, or the next one carries no time and so runs
// at whatever time the clock shows.
std::optional<int64_t> ScriptRunner::NextAt() {
  if (!ReadCommand()) return std::nullopt;
  return next_->at;
}

ScriptRunner::Outcome ScriptRunner::Run() {
  while (Step() == Outcome::Running) {}
  return outcome_;
}

ScriptRunner::Outcome ScriptRunner::Step() {
  // No command left means either a failure already told by Fail or the file's end. At the end a
  // script has simply finished, while a session must have run its end line first.
  if (!ReadCommand()) {
    if (outcome_ != Outcome::Running) return outcome_;
    // Lines that are blank or hold only a comment are skipped without setting readAny_, so a file
    // of nothing else counts as empty too.
    if (!readAny_) {
      line_ = 1;
      Fail(Outcome::BadLine, "script line 1: the file is empty: no command in it");
    } else if (session_ && !ended_) {
      Fail(Outcome::Cut, Where() + ": the session stops here without its end line (the recording was cut short)");
    } else {
      outcome_ = Outcome::Finished;
    }
    return outcome_;
  }
  Command c = std::move(*next_);
  next_.reset();
  line_ = c.line;
  try {
    // The end line only sets ended_; the outcome turns to Finished at a later Step, once the rest
    // of the file proves to hold no further command.
    if (ended_) throw LineError{"a line after the session's end"};
    if (c.at) {
      if (*c.at < game_.Now())
        throw LineError{"the time " + std::to_string(*c.at) + " is before the clock's " + std::to_string(game_.Now()) +
                        " (are the lines out of order?)"};
      // Counts run over lines in a row that name the same time: three lines at 500 and one at 510
      // count 1, 2, 3, 1. A line with no time neither counts nor restarts the count.
      const bool same = lastLineAt_ == c.at;
      linesAtOneTime_ = same ? linesAtOneTime_ + 1 : 1;
      bytesAtOneTime_ = same ? bytesAtOneTime_ + c.bytes : c.bytes;
      lastLineAt_ = c.at;
      if (linesAtOneTime_ > kMostLinesAtOneTime)
        throw LineError{"more than " + std::to_string(kMostLinesAtOneTime) + " lines at " + std::to_string(*c.at) +
                        " ms, more than a game can be given at one time"};
      if (bytesAtOneTime_ > kMostBytesAtOneTime)
        throw LineError{"more than " + std::to_string(kMostBytesAtOneTime >> 20) + " MiB of lines at " +
                        std::to_string(*c.at) + " ms, more than a game can be given at one time"};
      // The clock moves before the command runs, so ticks, inputs and messages all carry the
      // line's own time.
      form_.timers.SetNow(*c.at);
    }
    RunCommand(c);
    // Set only after the command has run, so that "end", while running, still sees whether the
    // command before it was a check.
    lastWasCheck_ = c.words[0] == "check";
  } catch (const LineError& e) {
    Fail(Outcome::BadLine, Where() + ": " + e.what);
  }
  return outcome_;
}

void ScriptRunner::RunCommand(const Command& c) {
  const std::vector<std::string>& w = c.words;
  const std::string& cmd = w[0];
  // Counts the words after the command itself; one too many is refused just as one too few.
  auto need = [&](size_t n) {
    if (w.size() != n + 1) throw LineError{Printable(cmd) + " takes " + std::to_string(n) + " argument(s)"};
  };
  // The count at the first command is the starting point: outer sizes the game asked for before
  // it, as while being created, are not held against the recording.
  if (!outerSizeSets_) outerSizeSets_ = form_.window.OuterSizeSets;
  if (cmd == "session" || cmd == "file") {
    RunSessionHeader(c);
    return;
  }
  // The first command that is not a header line closes the header; a session or file line after it
  // is refused.
  headerDone_ = true;
  if (cmd == "key" || cmd == "move" || cmd == "click" || cmd == "press" || cmd == "release" || cmd == "box-closed") {
    lastInput_ = "at " + std::to_string(game_.Now()) + " ms (line " + std::to_string(line_) + ")";
    for (const std::string& word : w) lastInput_ += " " + Printable(word);
  }
  if (cmd == "seed") {
    need(1);
    game_.FixSeed(static_cast<uint32_t>(ParseInt(w[1], 0, UINT32_MAX)));
  } else if (cmd == "wait") {
    need(1);
    // A session names every tick its loop delivered; a wait would make up ticks of its own.
    if (session_) throw LineError{"wait has no place in a session: a session names its ticks"};
    game_.RunTimersUntil(game_.Now() + ParseInt(w[1], 0, INT32_MAX));
  } else if (cmd == "key") {
    need(1);
    game_.KeyDown(static_cast<uint16_t>(ParseInt(w[1], 0, 65535)));
  } else if (cmd == "move") {
    need(2);
    game_.MouseMove(ParseCoordinate(w[1]), ParseCoordinate(w[2]));
  } else if (cmd == "click") {
    need(2);
    game_.Click(ParseCoordinate(w[1]), ParseCoordinate(w[2]));
  } else if (cmd == "press" || cmd == "release") {
    need(3);
    const int32_t x = ParseCoordinate(w[1]), y = ParseCoordinate(w[2]);
    const bool left = ParseButton(w[3]);
    if (cmd == "press")
      game_.MousePress(x, y, left);
    else
      game_.MouseRelease(x, y, left);
  } else if (cmd == "tick") {
    RunTick(c);
  } else if (cmd == "set") {
    need(2);
    SetValue(form_, w[1], w[2]);
  } else if (cmd == "box-opened") {
    need(0);
    if (!game_.reporter().BoxOpen()) Diverged("an error box opened, none did here");
  } else if (cmd == "box-closed") {
    need(1);
    const int64_t at = ParseInt(w[1], 0, kLatestMs);
    if (!game_.reporter().BoxOpen()) Diverged("the player closed an error box, none is open here");
    game_.reporter().BoxClosed(at);
  } else if (cmd == "outer-size") {
    need(2);
    const int64_t width = ParseInt(w[1], INT32_MIN, INT32_MAX), height = ParseInt(w[2], INT32_MIN, INT32_MAX);
    const FormWindow& win = form_.window;
    // It fits only if the game has asked again since the count last taken and its size is the
    // recorded one. With 2 stored and 3 now, the request is new; 3 is then stored, so the next
    // checkpoint does not take it for an unrecorded one.
    if (win.OuterSizeSets == *outerSizeSets_ || win.Width != width || win.Height != height)
      Diverged("the game asked for the outer size " + w[1] + " x " + w[2] + ", here " +
               (win.OuterSizeSets == *outerSizeSets_ ? std::string("it did not")
                                                     : std::to_string(win.Width) + " x " + std::to_string(win.Height)));
    outerSizeSets_ = win.OuterSizeSets;
  } else if (cmd == "check") {
    RunCheck(c);
  } else if (cmd == "end") {
    need(0);
    if (!session_) throw LineError{"end closes a session; a script just stops"};
    // The recorder writes the whole state just before the end: what came after the last
    // checkpoint is compared there.
    if (!lastWasCheck_) {
      // An event that did not fit explains more than a missing checkpoint does, so it is told
      // first, as out of step rather than as a bad line.
      if (!firstDivergence_.empty()) return Fail(Outcome::OutOfStep, DivergedAfterLastCheck());
      throw LineError{"the session's end comes without the checkpoint of its final state before it"};
    }
    ended_ = true;
  } else if (cmd == "tables") {
    need(0);
    if (onTables) onTables();
  } else if (cmd == "dump") {
    need(0);
    if (onDump) onDump();
  } else {
    throw LineError{"unknown command: " + Printable(cmd)};
  }
}

// "session FORMAT kladivo VERSION" on the first line, then "file DIGEST NAME" for each game file.
void ScriptRunner::RunSessionHeader(const Command& c) {
  const std::vector<std::string>& w = c.words;
  if (!session_) throw LineError{Printable(w[0]) + " belongs to a session's header, and this is no session"};
  if (headerDone_) throw LineError{Printable(w[0]) + " belongs to the session's header, at its start"};
  if (c.at) throw LineError{"the session's header names no time"};
  if (w[0] == "session") {
    // recordedBy_ is filled from the header's fourth word, which is never empty, so it also marks
    // that the header has been read.
    if (!recordedBy_.empty()) throw LineError{"a second session header"};
    if (w.size() != 4 || w[2] != "kladivo") throw LineError{"the header reads \"session FORMAT kladivo VERSION\""};
    const int64_t format = ParseInt(w[1], 0, INT32_MAX);
    if (format < kOldestSessionFormat || format > kSessionFormat)
      throw LineError{"session format " + w[1] + " is not known: this kladivo reads formats " +
                      std::to_string(kOldestSessionFormat) + " to " + std::to_string(kSessionFormat)};
    // Format 1 was recorded by a game whose timers, after a tick a period or more late, started
    // their next period afresh from that tick.
    form_.timers.SetLateTicks(format == 1 ? LateTicks::StartAfresh : LateTicks::KeepBeat);
    recordedBy_ = Printable(w[3]);
    return;
  }
  if (w.size() != 3) throw LineError{"file takes 2 argument(s)"};
  if (w[1] != "-" && !IsDigest(w[1])) throw LineError{"not a file digest: " + Printable(w[1])};
  std::string name;
  // The name must be one of the game's own before GameFileDigest opens it, so a header cannot make
  // the playback read other files.
  if (!DecodeText(w[2], name) || !IsGameFile(name)) throw LineError{"not one of the game's files: " + Printable(w[2])};
  const std::string here = GameFileDigest(form_.files, name);
  // A file absent here counts whether or not the recording had it. Recorded with a digest but
  // absent here is missing; recorded as "-" but present here is different; "-" on both sides is
  // neither. None of this stops the playback: Notes tells it.
  if (here == "-") ++filesAbsentHere_;
  if (here == "-" && w[1] != "-")
    filesMissing_.insert(name);
  else if (here != w[1])
    filesDiffer_.insert(name);
}

// "tick NAME..." delivers those timers' ticks, in that order, at the clock's time.
void ScriptRunner::RunTick(const Command& c) {
  const std::vector<std::string>& w = c.words;
  if (w.size() < 2) throw LineError{"tick takes the names of the timers that tick"};
  const std::vector<Timer*> timers = form_.AllTimers();
  // Slots follow the order of AllTimers, which must therefore stay the same between calls. Only
  // new slots get -1, a time the clock never shows, so the times of earlier ticks are kept.
  tickedAt_.resize(timers.size(), -1);
  for (size_t i = 1; i < w.size(); ++i) {
    Timer* timer = nullptr;
    size_t index = 0;
    for (size_t k = 0; k < timers.size(); ++k)
      if (timers[k]->Name() == w[i]) timer = timers[k], index = k;
    if (!timer) throw LineError{"not a timer: " + Printable(w[i])};
    // A timer's next tick is at least a millisecond after its last: a session that names it
    // again at the same time is damaged (and would ask the game for unbounded work in one line).
    // A script may deliver what ticks it likes.
    if (session_ && tickedAt_[index] == game_.Now())
      throw LineError{w[i] + " ticks twice at " + std::to_string(game_.Now()) + " ms"};
    tickedAt_[index] = game_.Now();
    const std::optional<int64_t> due = timer->Due();
    if (!due) {
      Diverged(w[i] + " ticked, here it does not run");
      continue;
    }
    // A tick ahead of its time is noted but still delivered, so the playback keeps following the
    // recording. One that is overdue, due at 990 and ticking at 1000, fits.
    if (*due > game_.Now()) Diverged(w[i] + " ticked, here it is due at " + std::to_string(*due) + " ms");
    form_.timers.DeliverTick(*timer);
  }
}

void ScriptRunner::Diverged(const std::string& what) {
  // Only the first misfit is kept, since later ones usually follow from it. A script has no
  // recording to differ from, so there this does nothing.
  if (!session_ || !firstDivergence_.empty()) return;
  firstDivergence_ = "at " + std::to_string(game_.Now()) + " ms (line " + std::to_string(line_) + ") " + what;
  // Copied now because later inputs overwrite lastInput_ before a checkpoint gets to report this.
  inputBeforeDivergence_ = lastInput_;
}

std::string ScriptRunner::DivergedAfterLastCheck() const {
  if (firstDivergence_.empty()) return "";
  std::string m =
      "out of step after the last checkpoint (of " + std::to_string(lastCheckAt_) + " ms; " + Where() +
      "): the recording goes on with events that do not fit\n  first event that did not fit: " + firstDivergence_;
  if (!inputBeforeDivergence_.empty()) m += "\n  the last input before it: " + inputBeforeDivergence_;
  return m;
}

std::string ScriptRunner::PendingDivergence() const {
  // Once the outcome is settled, message_ is what speaks.
  return outcome_ == Outcome::Running ? DivergedAfterLastCheck() : "";
}

// "check DIGEST [NAME=VALUE...]": the state's digest, with the values that changed since the
// checkpoint before (every value at the first). Compared with the playback's own state.
void ScriptRunner::RunCheck(const Command& c) {
  const std::vector<std::string>& w = c.words;
  if (w.size() < 2 || !IsDigest(w[1])) throw LineError{"check takes a state digest, then the values that changed"};
  const std::vector<StateField> state = ReadState(form_);
  // The first checkpoint fixes the names and their order, which is also the order in which the
  // digest is recomputed below.
  if (stateNames_.empty())
    for (const StateField& f : state) {
      stateIndex_[f.name] = stateNames_.size();
      stateNames_.push_back(f.name);
    }
  std::string unknown;
  std::vector<bool> named(stateNames_.size());
  for (size_t i = 2; i < w.size(); ++i) {
    // Split at the first equals sign, so a value may hold more of them: "a=b=c" gives a the value
    // "b=c". An empty name or value is refused.
    const auto eq = w[i].find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == w[i].size())
      throw LineError{"not a NAME=VALUE of the state: " + Printable(w[i])};
    const std::string name = w[i].substr(0, eq);
    const auto at = stateIndex_.find(name);
    if (at == stateIndex_.end()) {
      if (unknown.size() < 1000) unknown += " " + Printable(name) + ";";
      continue;
    }
    if (named[at->second]) throw LineError{"a checkpoint names " + name + " twice"};
    named[at->second] = true;
    // Each checkpoint overwrites only what it names: after "Left=10 Top=300" and later "Left=20",
    // the expected state is 20 and 300.
    expected_[name] = w[i].substr(eq + 1);
  }
  // Another version of the game keeps other values: the playback cannot be in step with it.
  if (!unknown.empty()) {
    unknown.pop_back();
    Fail(Outcome::OutOfStep, "out of step at the checkpoint of " + std::to_string(game_.Now()) + " ms (" + Where() +
                                 "): the recording holds values this game has none of:" + unknown);
    return;
  }
  // The recorded values must add up to the recorded digest: else the line itself is damaged.
  if (expected_.size() == stateNames_.size()) {
    uint64_t h = Fnv1a(nullptr, 0);
    for (const std::string& n : stateNames_) {
      const std::string line = n + "=" + expected_[n] + "\n";
      h = Fnv1a(line.data(), line.size(), h);
    }
    if (DigestText(h) != w[1]) throw LineError{"the checkpoint's values do not give its digest (the file is damaged)"};
  }
  // An outer-size line would have taken this request into the count, so a difference left at a
  // checkpoint is a request the recording does not have.
  if (outerSizeSets_ && form_.window.OuterSizeSets != *outerSizeSets_) {
    Diverged("the game asked for an outer size the recording did not");
    outerSizeSets_ = form_.window.OuterSizeSets;
  }
  // A matching digest is not enough: if an event before it did not fit, the state has only come
  // back to the same values, and the checkpoint still fails.
  if (DigestText(StateDigest(state)) == w[1] && firstDivergence_.empty()) {
    ++checks_;
    lastCheckAt_ = game_.Now();
    return;
  }
  // Every value against the whole state as the recording's checkpoints built it up (the first
  // gives every value, each later one those that changed since), each that differs named.
  std::string differ;
  for (const StateField& f : state) {
    auto e = expected_.find(f.name);
    if (e == expected_.end() || e->second == f.Token()) continue;
    differ += "\n  " + f.name + ": recorded " + Printable(e->second, 200) + ", played " + f.Token();
  }
  std::string missing;
  for (const StateField& f : state)
    if (!expected_.count(f.name)) missing += " " + f.name + ";";
  if (!missing.empty()) missing.pop_back();
  std::string m = "out of step at the checkpoint of " + std::to_string(game_.Now()) + " ms (" + Where() + ")";
  // The most telling reason wins: values that differ, then values never recorded, then the bare
  // digest. The last case is left when the state matches and only an event did not.
  m += !differ.empty()                          ? ":" + differ
       : !missing.empty()                       ? ": this game has values the recording never gave:" + missing
       : DigestText(StateDigest(state)) != w[1] ? ": the state's digest differs"
                                                : ": every value is as recorded, but the events before it were not";
  if (!firstDivergence_.empty()) m += "\n  first event that did not fit: " + firstDivergence_;
  const std::string& input = firstDivergence_.empty() ? lastInput_ : inputBeforeDivergence_;
  if (!input.empty()) m += "\n  the last input before it: " + input;
  Fail(Outcome::OutOfStep, m);
}

std::vector<std::string> ScriptRunner::Notes() const {
  std::vector<std::string> notes;
  if (!recordedBy_.empty() && recordedBy_ != kVersion)
    notes.push_back("recorded by kladivo " + recordedBy_ + "; this is kladivo " + kVersion);
  // With every game file absent, one note about the folder replaces a list of all their names.
  if (!filesMissing_.empty() && filesAbsentHere_ == GameFileNames().size()) {
    notes.push_back(
        "none of the game's files is here: a playback reads them from the folder it runs in, the game's own");
    return notes;
  }
  if (!filesMissing_.empty()) {
    std::string m = "the game's files are missing here:";
    for (const std::string& f : filesMissing_) m += " " + f + ";";
    m.pop_back();
    notes.push_back(m);
  }
  if (!filesDiffer_.empty()) {
    std::string m = "the game's files differ from the recording's:";
    for (const std::string& f : filesDiffer_) m += " " + f + ";";
    m.pop_back();
    notes.push_back(m);
  }
  return notes;
}

// The result suits a process's exit code: 0 in step, 1 out of step, 2 for a session cut short or a
// line that could not be used.
int TellVerdict(const ScriptRunner& runner, std::ostream& err, const std::string& prefix) {
  for (const std::string& note : runner.Notes()) err << prefix << note << "\n";
  const std::string matched = std::to_string(runner.checksMatched()) + " checkpoints matched, up to " +
                              std::to_string(runner.lastCheckAt()) + " ms";
  switch (runner.outcome()) {
    case ScriptRunner::Outcome::Finished:
      err << prefix << "in step: " << matched << "\n";
      return 0;
    // Still running means that the caller stopped early. That counts as in step unless an event
    // since the last checkpoint did not fit.
    case ScriptRunner::Outcome::Running:
      if (const std::string diverged = runner.PendingDivergence(); !diverged.empty()) {
        err << prefix << diverged << "\n";
        return 1;
      }
      err << prefix << "in step until the playback was stopped: " << matched << "\n";
      return 0;
    case ScriptRunner::Outcome::OutOfStep:
      err << prefix << runner.message() << "\n";
      return 1;
    // Fail has already turned a cut with a misfit into OutOfStep, so here the part that played did
    // fit, and the tally says how far it was checked.
    case ScriptRunner::Outcome::Cut:
      err << prefix << runner.message() << "; " << matched << "\n";
      return 2;
    default:
      err << prefix << runner.message() << "\n";
      return 2;
  }
}

}  // namespace kl
