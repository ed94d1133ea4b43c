// Sessions recorded from a loop that takes its ticks late, played back by the replay harness:
// in step to the end, and out of step at the first checkpoint after a changed key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script_language/recorded_play.h"
#include "session/state_fields.h"
#include "toolkit/virtual_keys.h"

namespace kl::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// A level played with walks, jumps and shots over about twenty seconds.
std::string PlayLevelOne(RecordedPlay& p) {
  p.Run(700);
  p.ChooseLevel(1);
  for (int round = 0; round < 12; ++round) {
    for (int i = 0; i < 6; ++i) {
      p.Key(kKeyD);
      p.Run(40);
    }
    p.Key(round % 3 == 0 ? kKeyW : kKeySpace);
    p.Run(900 + 37 * round);
  }
  return p.End();
}

TEST(SessionPlayback, ALevelPlayedWithLateTicksPlaysBackInStep) {
  RecordedPlay p;
  const std::string session = PlayLevelOne(p);
  // The loop's passes made ticks late enough that periods were lost, as on a busy machine.
  double missed = 0;
  for (const Timer* t : p.form.AllTimers()) missed += t->MissedPeriods();
  EXPECT_GT(missed, 1.0);
  EXPECT_NE(session.find(" seed "), std::string::npos);
  EXPECT_NE(session.find(" outer-size 1217 620\n"), std::string::npos);

  ReplayResult r = Replay(session);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("in step: "), std::string::npos) << r.err;
  ASSERT_EQ(r.lines.size(), 1u);  // the final state only
  const Json& d = r.lines[0];
  EXPECT_EQ(d["t"], p.game.Now());
  EXPECT_EQ(d["sprites"]["Postava"]["Left"], p.form.Postava.Left);
  EXPECT_EQ(d["GameState"]["CurrentLevel"], 1);
}

TEST(SessionPlayback, AChangedKeyIsFoundAtTheFirstCheckpointAfterIt) {
  RecordedPlay p;
  std::vector<std::string> lines = Lines(PlayLevelOne(p));
  // The fifth walk step of the level becomes a step to the left.
  size_t changed = 0;
  int walks = 0;
  for (size_t i = 0; i < lines.size() && !changed; ++i)
    if (lines[i].ends_with(" key 68") && ++walks == 5) changed = i;
  ASSERT_NE(changed, 0u);
  lines[changed].replace(lines[changed].size() - 2, 2, "65");
  std::string checkAt;
  for (size_t i = changed + 1; i < lines.size() && checkAt.empty(); ++i)
    if (lines[i].find(" check ") != std::string::npos) checkAt = lines[i].substr(1, lines[i].find(' ') - 1);

  ReplayResult r = Replay(Join(lines));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("out of step at the checkpoint of " + checkAt + " ms"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("sprites.Postava.Left: recorded "), std::string::npos) << r.err;
}

// The time a line names ("@1234 key 68" gives 1234).
int64_t TimeOf(const std::string& line) { return std::stoll(line.substr(1, line.find(' ') - 1)); }

// A click on level 2 where the recording clicked level 1: far more values differ than a short
// list would show, and the report names each one.
TEST(SessionPlayback, TheReportNamesEveryValueThatDiffers) {
  RecordedPlay p;
  std::string session = PlayLevelOne(p);
  const HotArea &one = kHotAreas[0], &two = kHotAreas[1];
  const std::string from = std::to_string((one.xFrom + one.xTo) / 2) + " " + std::to_string((one.yFrom + one.yTo) / 2);
  const std::string to = std::to_string((two.xFrom + two.xTo) / 2) + " " + std::to_string((two.yFrom + two.yTo) / 2);
  for (const char* what : {" move ", " press ", " release "}) {
    const size_t at = session.find(what + from);
    ASSERT_NE(at, std::string::npos) << what;
    session.replace(at + std::strlen(what), from.size(), to);
  }
  ReplayResult r = Replay(session);
  ASSERT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err.find(" more"), std::string::npos) << r.err;
  int named = 0;
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);) {
    const size_t recorded = line.find(": recorded "), played = line.find(", played ");
    if (recorded == std::string::npos) continue;
    ++named;
    EXPECT_NE(line.substr(recorded + 11, played - recorded - 11), line.substr(played + 9)) << line;
  }
  EXPECT_GT(named, 12) << r.err;
}

// The last key before a checkpoint turned into another: the report names that line as the last
// input before the divergence.
TEST(SessionPlayback, TheReportNamesTheLastInputBeforeTheDivergence) {
  RecordedPlay p;
  std::vector<std::string> lines = Lines(PlayLevelOne(p));
  size_t changed = 0;
  int checks = 0;
  for (size_t i = 0; i < lines.size() && !changed; ++i) {
    if (lines[i].find(" check ") != std::string::npos && ++checks >= 6) {
      for (size_t k = i; k > 0 && !changed; --k)
        if (lines[k].ends_with(" key 68")) changed = k;
      for (size_t k = changed + 1; k < i; ++k)  // no other input between it and the checkpoint
        if (lines[k].find(" tick ") == std::string::npos) changed = 0;
    }
  }
  ASSERT_NE(changed, 0u);
  lines[changed].replace(lines[changed].size() - 2, 2, "65");
  ReplayResult r = Replay(Join(lines));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the last input before it: at " + std::to_string(TimeOf(lines[changed])) + " ms (line " +
                       std::to_string(changed + 1) + ") key 65"),
            std::string::npos)
      << r.err;
}

// A tick of KladivoTimer a millisecond after one it had: it is not due then.
std::vector<std::string> WithAnUnfitTickAfter(std::vector<std::string> lines, size_t from) {
  size_t tick = from;
  while (lines[tick].find(" tick ") == std::string::npos || lines[tick].find("KladivoTimer") == std::string::npos)
    ++tick;
  const int64_t t = TimeOf(lines[tick]);
  size_t next = tick + 1;
  while (TimeOf(lines[next]) <= t) ++next;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(next), "@" + std::to_string(t + 1) + " tick KladivoTimer");
  return lines;
}

// What comes after the last checkpoint is compared too: a session cut short there, or one whose
// end has no final state, is out of step when its events do not fit.
TEST(SessionPlayback, EventsAfterTheLastCheckpointAreCompared) {
  RecordedPlay p;
  std::vector<std::string> lines = Lines(PlayLevelOne(p));
  ASSERT_TRUE(lines.back().ends_with(" end"));
  const size_t finalCheck = lines.size() - 2;
  size_t lastCheck = finalCheck - 1;
  while (lines[lastCheck].find(" check ") == std::string::npos) --lastCheck;

  std::vector<std::string> cut = WithAnUnfitTickAfter(lines, lastCheck);
  cut.resize(cut.size() - 2);  // no final state, no end
  ReplayResult c = Replay(Join(cut));
  EXPECT_EQ(c.status, 1) << c.err;
  EXPECT_NE(c.err.find("out of step after the last checkpoint"), std::string::npos) << c.err;
  EXPECT_NE(c.err.find("; session line " + std::to_string(cut.size())), std::string::npos) << c.err;
  EXPECT_NE(c.err.find("KladivoTimer ticked, here it is due at"), std::string::npos) << c.err;

  std::vector<std::string> noFinal = WithAnUnfitTickAfter(lines, lastCheck);
  noFinal.erase(noFinal.end() - 2);  // the end, without the final state before it
  ReplayResult e = Replay(Join(noFinal));
  EXPECT_EQ(e.status, 1) << e.err;
  EXPECT_NE(e.err.find("out of step after the last checkpoint"), std::string::npos) << e.err;
}

// A playback in a folder without the game's files says they are missing, not that they differ.
TEST(SessionPlayback, FilesThatAreNotHereAreCalledMissing) {
  RecordedPlay p;
  p.Run(1500);
  const std::string session = p.End();
  ReplayResult none = Replay(session, MemoryFiles());
  EXPECT_NE(none.err.find("none of the game's files is here: a playback reads them from the folder it runs in"),
            std::string::npos)
      << none.err;
  EXPECT_EQ(none.err.find("differ"), std::string::npos) << none.err;

  MemoryFiles some = GameFiles();
  ASSERT_TRUE(some.Remove("map.jpg"));
  ReplayResult one = Replay(session, some);
  EXPECT_NE(one.err.find("the game's files are missing here: map.jpg\n"), std::string::npos) << one.err;
  EXPECT_EQ(one.err.find("differ"), std::string::npos) << one.err;
}

// A level whose background is missing: the set-up's error box opens, stays open while the ticks
// go on and the keys are dropped, and is closed by the player. Played on the files that have the
// picture, the playback names that file and is out of step.
TEST(SessionPlayback, AnErrorBoxOpenedAndClosedPlaysBackOnTheSameFiles) {
  MemoryFiles missing = GameFiles();
  ASSERT_TRUE(missing.Remove("2-background.jpg"));
  RecordedPlay p(missing);
  p.Run(500);
  p.ChooseLevel(2);
  ASSERT_TRUE(p.reporter.BoxOpen());
  p.Run(300);
  p.Key(kKeyD);  // dropped while the box is open
  p.Run(1200);
  p.CloseBox();
  p.Key(kKeyD);
  p.Run(1500);
  const std::string session = p.End();
  EXPECT_NE(session.find(" box-opened\n"), std::string::npos);
  EXPECT_NE(session.find(" box-closed "), std::string::npos);
  EXPECT_NE(session.find("file - 2-background.jpg\n"), std::string::npos);

  ReplayResult same = Replay(session, missing);
  EXPECT_EQ(same.status, 0) << same.err;

  ReplayResult other = Replay(session);
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("the game's files differ from the recording's: 2-background.jpg"), std::string::npos)
      << other.err;
  EXPECT_NE(other.err.find("first event that did not fit"), std::string::npos) << other.err;
}

// Ordinary scripts know the new commands too: explicit ticks at explicit times, and mouse
// presses and releases of their own.
TEST(SessionPlayback, ScriptsTickTimersByNameAtTheTimeTheyName) {
  ReplayResult r = Replay("@15 tick SkokTimer KladivoTimer\n@15 tick SkokTimer\ndump\n@20 press 1 1 left\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto d = r.Dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]["t"], 15);
  EXPECT_EQ(d[1]["t"], 20);
}

// The state's values go into a line with no white space and come back as they were.
TEST(SessionPlayback, TextValuesSurviveTheirLine) {
  for (const std::string text : {"", "Game Sound Effects/Cave/cave-bcgr.mp3", "a=b\"c%d#e\n\x01\xff"}) {
    const std::string encoded = EncodeText(text);
    EXPECT_EQ(encoded.find_first_of(" \t\n\"=#"), std::string::npos) << encoded;
    std::string back;
    ASSERT_TRUE(DecodeText(encoded, back));
    EXPECT_EQ(back, text);
  }
  std::string back;
  EXPECT_FALSE(DecodeText("ab%4", back));
  EXPECT_FALSE(DecodeText("ab%zz", back));
}

}  // namespace
}  // namespace kl::test
