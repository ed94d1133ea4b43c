// The error box: its title, its text, and the one-box-at-a-time rule.
#include <gtest/gtest.h>

#include <sstream>

#include "toolkit/checked.h"
#include "toolkit/error_report.h"

namespace kl {
namespace {

// Follows an error on its way to the player: raw text gets its closing punctuation, the program's
// path becomes the box title, and the reporter decides whether a report opens a box. The reporter
// is driven by times passed in, so no test waits on a real clock. The last test covers the checked
// arithmetic, whose overflow throws a GameError with a text of this kind.
TEST(ErrorText, AFullStopIsAddedWhenTheLastCharacterSortsAfterIt) {
  struct Case {
    const char *in, *out;
  };
  for (Case k : {Case{"Integer overflow", "Integer overflow."}, Case{"JPEG error #42", "JPEG error #42."},
                 Case{"Unknown picture file extension (.png)", "Unknown picture file extension (.png)"},
                 Case{"Done.", "Done."}, Case{"dash-", "dash-"}, Case{"slash/", "slash/."}, Case{"", ""}}) {
    EXPECT_EQ(ShownMessage(k.in), k.out) << k.in;
  }
}

TEST(ErrorText, TheTitleIsTheProgramsNameWithoutFolderOrExtension) {
  struct Case {
    const char *in, *out;
  };
  // The folder has to go before the cut at a dot, or "./kladivo-replay" would leave nothing.
  // "Hra.v2.exe" shows that the cut is at the first dot, not the last.
  for (Case k : {Case{"/usr/games/kladivo", "kladivo"}, Case{"./kladivo-replay", "kladivo-replay"},
                 Case{"C:\\Games\\KLADIVO.EXE", "Kladivo"}, Case{"Hra.v2.exe", "Hra"}}) {
    EXPECT_EQ(BoxTitle(k.in), k.out) << k.in;
  }
}

// Show returns at once, so a box counts as open until the test calls BoxClosed.
struct Boxes : MessageBoxes {
  std::vector<std::string> shown;
  void Show(const std::string& title, const std::string& message) override { shown.push_back(title + ": " + message); }
};

TEST(ErrorReporting, OneBoxAtATimeAndARepeatWaitsForTheQuietPeriod) {
  Boxes boxes;
  std::ostringstream log;
  ErrorReporter r("kladivo", &boxes, &log);
  r.Report("Broken", 0);
  for (int t = 10; t < 1000; t += 10) r.Report("Broken", t);  // a failure on every tick
  r.Report("Other", 1000);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"kladivo: Broken."}));
  EXPECT_TRUE(r.BoxOpen());
  r.BoxClosed(1000);
  r.Report("Broken", 1010);  // same text, too soon: log only
  r.Report("Other", 1020);   // another text: a box
  r.BoxClosed(1030);
  r.Report("Broken", 1040);  // two failures taking turns: still quiet
  r.Report("Other", 1050);
  // Exactly kQuietMs after this text's own box closed at 1000 is enough; the muted repeats at 1010
  // and 1040 don't extend the wait.
  r.Report("Broken", 1000 + ErrorReporter::kQuietMs);  // quiet period over
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"kladivo: Broken.", "kladivo: Other.", "kladivo: Broken."}));
  // Muted reports count too: 1 + 99 from the loop + 1 at 1000 + 5 after the first closing.
  EXPECT_EQ(r.Reported(), 106u);
  EXPECT_NE(log.str().find("kladivo: Other.\n"), std::string::npos);
}

TEST(CheckedArithmetic, OverflowRaisesIntegerOverflow) {
  EXPECT_EQ(Add(2147483637, 10), 2147483647);
  EXPECT_EQ(Sub(-2147483638, 10), -2147483647 - 1);
  // The unary plus turns each lambda into a plain function pointer, giving the list one element
  // type.
  for (auto f : {+[] { return Add(2147483647, 1); }, +[] { return Sub(-2147483647 - 1, 1); }}) {
    try {
      f();
      ADD_FAILURE() << "no overflow";
    } catch (const GameError& e) {
      EXPECT_STREQ(e.what(), "Integer overflow");
    }
  }
  EXPECT_EQ(Half(137), 68);
  EXPECT_EQ(Half(99), 49);
  // Halves round down, where C++ division would give -1.
  EXPECT_EQ(Half(-3), -2);
}

}  // namespace
}  // namespace kl
