// Damaged session files: each kind is named with its line, and nothing after it runs; a session
// of another version of the game is out of step from its first checkpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "script_language/recorded_play.h"
#include "session/line_reader.h"

namespace kl::test {
namespace {

// A short session: the map, a click on level 1, a few steps, three seconds.
const std::string& ShortSession() {
  static const std::string session = [] {
    RecordedPlay p;
    p.Run(400);
    p.ChooseLevel(1);
    for (int i = 0; i < 4; ++i) {
      p.Key('D');
      p.Run(700);
    }
    return p.End();
  }();
  return session;
}

// The number of the first line that holds `text`, from 1.
int LineOf(const std::string& session, const std::string& text) {
  const size_t at = session.find(text);
  return at == std::string::npos ? -1 : 1 + static_cast<int>(std::count(session.begin(), session.begin() + at, '\n'));
}

struct SessionDamage {
  const char* name;
  std::function<std::string(std::string)> damage;
  int status;
  const char* message;
  std::function<int(const std::string& damaged)> line;  // the line the message names
};

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

// The first two neighbouring lines after the start whose times differ, the later one first.
std::string SwapTwoTimes(std::string s) {
  size_t a = s.find("\n@", s.find(" check ")) + 1;
  for (;;) {
    const size_t b = s.find('\n', a) + 1, c = s.find('\n', b) + 1;
    if (s.substr(a, s.find(' ', a) - a) != s.substr(b, s.find(' ', b) - b))
      return s.substr(0, a) + s.substr(b, c - b) + s.substr(a, b - a) + s.substr(c);
    a = b;
  }
}

TEST(DamagedSessions, EachKindIsNamedWithItsLine) {
  const std::vector<SessionDamage> cases = {
      {"empty", [](std::string) { return std::string(); }, 2, "the file is empty", [](auto&) { return 1; }},
      {"cut after a line", [](std::string s) { return s.substr(0, s.rfind("\n@", s.rfind(" check ")) + 1); }, 2,
       "stops here without its end line",
       [](auto& d) { return static_cast<int>(std::count(d.begin(), d.end(), '\n')); }},
      {"cut in a line", [](std::string s) { return s.substr(0, s.size() / 2); }, 2, "cut short in the middle",
       [](auto& d) { return 1 + static_cast<int>(std::count(d.begin(), d.end(), '\n')); }},
      {"lines swapped", SwapTwoTimes, 2, "(are the lines out of order?)", nullptr},
      {"garbage",
       [](std::string) {
         return std::string(
             "\x7f"
             "ELF\x02\x01\x01\0\0\0 garbage\n",
             18);
       },
       2, "script line 1: unknown command: ?ELF???", [](auto&) { return 1; }},
      {"wrong version", [](std::string s) { return Replace(s, "session 2 ", "session 7 "); }, 2,
       "session format 7 is not known: this kladivo reads formats 1 to 2", [](auto&) { return 1; }},
      {"line too long", [](std::string s) { return Replace(s, "\n@", "\n" + std::string(70000, 'x') + "\n@"); }, 2,
       "longer than 65536 characters", [](auto& d) { return LineOf(d, "xxx"); }},
      {"time out of range", [](std::string s) { return Replace(s, "\n@0 ", "\n@99999999999999999999 "); }, 2,
       "the time after @ is out of range", [](auto& d) { return LineOf(d, "@9999"); }},
      {"key out of range", [](std::string s) { return Replace(s, " key 68\n", " key 68000\n"); }, 2,
       "out of range: 68000", [](auto& d) { return LineOf(d, "key 68000"); }},
      {"not a game file", [](std::string s) { return Replace(s, " map.jpg\n", " ../../etc/passwd\n"); }, 2,
       "not one of the game's files: ../../etc/passwd", [](auto& d) { return LineOf(d, "passwd"); }},
      {"a checkpoint's value changed",
       [](std::string s) { return Replace(s, "sprites.Postava.Width=42", "sprites.Postava.Width=43"); }, 2,
       "the checkpoint's values do not give its digest", [](auto& d) { return LineOf(d, "Width=43"); }},
      {"a wait in a session", [](std::string s) { return Replace(s, "\n@0 ", "\nwait 100000\n@0 "); }, 2,
       "wait has no place in a session", [](auto& d) { return LineOf(d, "wait"); }},
      {"a line after the end", [](std::string s) { return s + "@999999 key 68\n"; }, 2,
       "a line after the session's end",
       [](auto& d) { return static_cast<int>(std::count(d.begin(), d.end(), '\n')); }},
      {"a second header", [](std::string s) { return Replace(s, "\n@0 ", "\nsession 2 kladivo 1.0.0\n@0 "); }, 2,
       "a second session header", [](auto& d) { return LineOf(d.substr(1), "session 2"); }},
      // Not damaged: made by a game that keeps another set of values.
      {"a value of another version",
       [](std::string s) { return Replace(s, "GameState.OnWall=", "GameState.OnTheWall="); }, 1,
       "the recording holds values this game has none of: GameState.OnTheWall",
       [](auto& d) { return LineOf(d, "OnTheWall"); }},
      {"a timer that is none", [](std::string s) { return Replace(s, " tick ", " tick Cas "); }, 2, "not a timer: Cas",
       [](auto& d) { return LineOf(d, "Cas"); }},
      // What a session may ask of the game in one line, and at one time, is bounded.
      {"a timer twice at one time",
       [](std::string s) { return Replace(s, " EnemyTimer\n", " EnemyTimer EnemyTimer\n"); }, 2,
       "EnemyTimer ticks twice at", [](auto& d) { return LineOf(d, "EnemyTimer EnemyTimer"); }},
      {"too many lines at one time",
       [](std::string s) {
         std::string moves;
         for (int i = 0; i < 100'001; ++i) moves += "@0 move 1 1\n";
         return Replace(s, "\n@0 ", "\n" + moves + "@0 ");
       },
       2, "more than 100000 lines at 0 ms", nullptr},
      {"too much text at one time",
       [](std::string s) {
         const size_t at = s.find("\n@0 check ") + 1;
         const std::string check = s.substr(at, s.find('\n', at) + 1 - at);
         std::string checks;
         while (checks.size() < (4u << 20) + check.size()) checks += check;
         return s.substr(0, at) + checks + s.substr(at);
       },
       2, "more than 4 MiB of lines at 0 ms", nullptr},
      {"a value named twice in a checkpoint",
       [](std::string s) { return Replace(s, " GameState.OnWall=", " GameState.OnWall=0 GameState.OnWall="); }, 2,
       "a checkpoint names GameState.OnWall twice", [](auto& d) { return LineOf(d, "OnWall=0 GameState.OnWall"); }},
      // The recorder writes the whole state just before the end: without it, what came after the
      // last checkpoint would go unchecked.
      {"the end without the final state",
       [](std::string s) {
         const size_t end = s.rfind("\n@") + 1, check = s.rfind("\n@", end - 2) + 1;
         return s.substr(0, check) + s.substr(end);
       },
       2, "the session's end comes without the checkpoint of its final state",
       [](auto& d) { return static_cast<int>(std::count(d.begin(), d.end(), '\n')); }},
  };
  ASSERT_EQ(Replay(ShortSession()).status, 0);
  for (const SessionDamage& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string damaged = c.damage(ShortSession());
    ASSERT_NE(damaged, ShortSession());
    ReplayResult r = Replay(damaged);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.line) {
      const std::string line = " line " + std::to_string(c.line(damaged));
      EXPECT_TRUE(r.err.find(line + ":") != std::string::npos || r.err.find(line + ")") != std::string::npos) << r.err;
    }
  }
}

// An endless run of comment lines: a file past the most a session holds stops at that bound,
// read a line at a time, whatever its source (a pipe, compressed data) says of its size.
class EndlessComments : public std::streambuf {
 public:
  EndlessComments() {
    line_.assign(1000, '#');
    line_.back() = '\n';
  }

 protected:
  int_type underflow() override {
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  std::string line_;
};

TEST(DamagedSessions, AFileStopsAtTheMostASessionHolds) {
  EndlessComments endless;
  std::istream in(&endless);
  std::ostringstream out, err;
  EXPECT_EQ(RunReplay(in, out, err, "kladivo-replay", GameFiles()), 2);
  const int64_t lines = LineReader::kMaxBytes / 1000 + 1;
  EXPECT_EQ(err.str(), "kladivo-replay: script line " + std::to_string(lines) +
                           ": the file goes on past 64 MiB, the most a session or script may hold\n");
}

}  // namespace
}  // namespace kl::test
