// The replay harness's language, run on a game: the scripts a test writes (waits, keys, mouse,
// set-up commands) and the sessions the game records, which are scripts too: a header, then the
// input and every tick as the real loop delivered them at the game clock's milliseconds, and
// checkpoints of the whole state that the playback compares with its own.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/game.h"
#include "session/line_reader.h"

namespace kl {

// The session format this game writes. It also reads format 1, written before a timer kept its
// beat after a late tick: a recording in it is played back with the timers of its day.
inline constexpr int kSessionFormat = 2;
inline constexpr int kOldestSessionFormat = 1;
// The latest time a line may name: about 31 years of play, far inside every counter.
inline constexpr int64_t kLatestMs = 1'000'000'000'000;
// The most lines a session may name at one millisecond: a pass of the real loop delivers at most
// SDL's queue of 65,535 events at one time, and the window's playback runs them in one pass.
inline constexpr int64_t kMostLinesAtOneTime = 100'000;
// And the most text at one millisecond: such a pass writes about 1.3 MB (a checkpoint a few kB).
inline constexpr int64_t kMostBytesAtOneTime = int64_t{4} * 1024 * 1024;

class ScriptRunner {
 public:
  enum class Outcome {
    Running,    // more lines to run
    Finished,   // every line ran (a session: every checkpoint matched, up to its end line)
    OutOfStep,  // a session's checkpoint differed from the playback
    BadLine,    // a line that cannot be read or run; nothing after it ran
    Cut,        // a session that stops without its end line: every line there ran
  };

  ScriptRunner(Game& game, std::istream& in);

  // What `dump` and `tables` print (the harness writes JSON lines).
  std::function<void()> onDump, onTables;

  // Reads up to the first command: whether the input is a session. A session's error boxes stay
  // open until its box-closed lines, so the caller sets up the game's reporter after this and
  // before Game::Create.
  bool IsSession();
  // The time the next line names with "@T", reading it if needed; none when it names no time or
  // the run is over. The window's playback waits for it.
  std::optional<int64_t> NextAt();
  // Runs the next line; returns what the run has come to.
  Outcome Step();
  // Runs every line that is left.
  Outcome Run();

  Outcome outcome() const { return outcome_; }
  // Why the run stopped: "session line 12: ...", or the first checkpoint out of step.
  const std::string& message() const { return message_; }
  // What a playback should know beside the verdict: the recording's version when it is not this
  // game's, the game files that differ from the recording's.
  std::vector<std::string> Notes() const;
  // Whether the run stopped because the file itself could not be read on (a read error, damaged
  // compressed data, a line or a file past its bound), not at a line's meaning.
  bool readFailed() const { return readFailed_; }
  // For a session: how many checkpoints matched, and the time of the last.
  int checksMatched() const { return checks_; }
  // An event that did not fit since the last checkpoint, while the run goes on: the report a
  // playback stopped there gives (else empty).
  std::string PendingDivergence() const;
  int64_t lastCheckAt() const { return lastCheckAt_; }

 private:
  struct Command {
    std::vector<std::string> words;
    std::optional<int64_t> at;
    int64_t line = 0;
    int64_t bytes = 0;  // the line's length
  };
  bool ReadCommand();
  void Fail(Outcome o, const std::string& why);
  void RunCommand(const Command& c);
  void RunSessionHeader(const Command& c);
  void RunTick(const Command& c);
  void RunCheck(const Command& c);
  // Something the recording did that the playback did not: the first is named at the next checkpoint.
  void Diverged(const std::string& what);
  // The report of a divergence met since the last checkpoint, when the session stops before another.
  std::string DivergedAfterLastCheck() const;
  std::string Where() const;

  Game& game_;
  TForm1& form_;
  LineReader reader_;
  std::optional<Command> next_;
  bool readAny_ = false;
  bool atEnd_ = false;
  bool readFailed_ = false;
  Outcome outcome_ = Outcome::Running;
  std::string message_;

  bool session_ = false;
  bool headerDone_ = false;
  bool ended_ = false;
  int64_t line_ = 0;  // of the command running
  // The input lines at the time of the last command: a pass of the window's playback runs them
  // all at once, so their number is bounded.
  int64_t linesAtOneTime_ = 0;
  int64_t bytesAtOneTime_ = 0;
  std::optional<int64_t> lastLineAt_;
  std::vector<int64_t> tickedAt_;  // each timer's last tick, in AllTimers' order; a timer ticks once at a time
  bool lastWasCheck_ = false;      // the command before this one was a checkpoint
  std::string lastInput_;          // the last key, mouse or box-closed line run: "at T ms (line N) key 65"
  std::string inputBeforeDivergence_;
  std::string recordedBy_;
  std::set<std::string> filesDiffer_;
  std::set<std::string> filesMissing_;           // recorded as there, not here
  size_t filesAbsentHere_ = 0;                   // of the header's files, those this folder lacks
  std::map<std::string, std::string> expected_;  // each value as the recording's checkpoints wrote it
  std::vector<std::string> stateNames_;          // in the state's order
  std::map<std::string, size_t> stateIndex_;     // each name's place in stateNames_
  std::string firstDivergence_;
  std::optional<uint32_t> outerSizeSets_;  // the requests the lines have accounted for
  int checks_ = 0;
  int64_t lastCheckAt_ = 0;
};

// What a playback of a session tells at its end, on `err` after `prefix` ("kladivo-replay: "):
// the notes, then the verdict. Returns the exit status: 0 in step (also a playback stopped
// early, every checkpoint up to there matched), 1 out of step, 2 a bad or cut file.
int TellVerdict(const ScriptRunner& runner, std::ostream& err, const std::string& prefix);

}  // namespace kl
