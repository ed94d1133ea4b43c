// The program's arguments: --help and --version answer; --scale N and --fullscreen say how the
// window shows the scene; --record and --play take a session file; anything else is a usage error.
#include "platform/common/command_line.h"

#include <gtest/gtest.h>

#include "app/version.h"

namespace kl {
namespace {

// Compared in two ways below: the --help text only has to begin with this line, while a usage
// error must end with it exactly, final newline included. A change to the program's usage wording
// therefore has to be made here too, or both tests fail.
constexpr const char* kUsageLine =
    "usage: kladivo [--scale N] [--fullscreen] [--record SESSION | --play SESSION] | --help | --version\n";

// A scale can be joined to its option with "=" or follow as the next argument, and the order of
// the options makes no difference. A scale of 0 stands for none given, as the row with
// --fullscreen alone shows; 0 typed by the user is refused in the error table further down.
TEST(CommandLine, ScaleAndFullscreenPlayTheGameShownSo) {
  const struct {
    std::vector<std::string> args;
    int scale;
    bool fullscreen;
  } cases[] = {
      {{"--scale", "1"}, 1, false},
      {{"--scale", "2"}, 2, false},
      {{"--scale", "4"}, 4, false},
      {{"--scale=3"}, 3, false},
      {{"--fullscreen"}, 0, true},
      {{"--scale", "2", "--fullscreen"}, 2, true},
      {{"--fullscreen", "--scale=2"}, 2, true},
  };
  for (const auto& c : cases) {
    const CommandLineAnswer a = ReadCommandLine(c.args);
    EXPECT_TRUE(a.play) << c.args[0];
    EXPECT_EQ(a.scale, c.scale) << c.args[0];
    EXPECT_EQ(a.fullscreen, c.fullscreen) << c.args[0];
    // When the game is to start, neither output text may hold anything.
    EXPECT_TRUE(a.out.empty() && a.err.empty()) << c.args[0];
  }
}

// The argument after --record or --play is taken as the file name whatever it looks like, so
// "--version" here starts playback instead of printing the version. Options after the name are
// still read, as the scale of 2 shows.
TEST(CommandLine, RecordAndPlayTakeTheSessionFileAndStartTheGame) {
  const CommandLineAnswer r = ReadCommandLine({"--record", "bug.session", "--scale", "2"});
  EXPECT_TRUE(r.play);
  EXPECT_EQ(r.record, "bug.session");
  EXPECT_EQ(r.scale, 2);
  // An empty name means that no such session was asked for.
  EXPECT_TRUE(r.playback.empty());
  const CommandLineAnswer p = ReadCommandLine({"--play", "--version"});  // a file of that name
  EXPECT_TRUE(p.play);
  EXPECT_EQ(p.playback, "--version");
  EXPECT_TRUE(p.record.empty());
}

// The empty list has its own test because the loops over the tables use args[0] in their failure
// messages, so each row there needs at least one argument.
TEST(CommandLine, NoArgumentsPlaysTheGame) {
  const CommandLineAnswer a = ReadCommandLine({});
  EXPECT_TRUE(a.play);
  EXPECT_TRUE(a.out.empty());
  EXPECT_TRUE(a.err.empty());
}

TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndSucceed) {
  const CommandLineAnswer v = ReadCommandLine({"--version"});
  EXPECT_FALSE(v.play);
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, std::string("kladivo ") + kVersion + "\n");
  EXPECT_TRUE(v.err.empty());

  const CommandLineAnswer h = ReadCommandLine({"--help"});
  EXPECT_FALSE(h.play);
  EXPECT_EQ(h.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // help begins with the usage line and leaves the text after it free.
  EXPECT_EQ(h.out.rfind(kUsageLine, 0), 0u) << h.out;
  EXPECT_NE(h.out.find("--version"), std::string::npos);
  EXPECT_TRUE(h.err.empty());
}

// Anything else names what is wrong with it in a line, then gives the usage line.
TEST(CommandLine, AnythingElseNamesTheWrongArgumentThenTheUsageWithStatus2) {
  // Each row gives the exact reason expected. A --scale with nothing after it gets the short
  // message, while "--scale=" has a value, an empty one, and so is quoted as not "". For --record
  // a missing name and an empty one read the same. Repeating an option is refused even with the
  // same value, and --help or --version is refused wherever it stands among others.
  const struct {
    std::vector<std::string> args;
    const char* why;
  } cases[] = {{{"-h"}, "unknown argument \"-h\""},
               {{"--Version"}, "unknown argument \"--Version\""},
               {{"-v"}, "unknown argument \"-v\""},
               {{"--verbose"}, "unknown argument \"--verbose\""},
               {{"map.jpg"}, "unknown argument \"map.jpg\""},
               {{""}, "unknown argument \"\""},
               {{"--help", "--version"}, "--help takes no other argument"},
               {{"--version", "x"}, "--version takes no other argument"},
               {{"--help="}, "unknown argument \"--help=\""},
               {{"--"}, "unknown argument \"--\""},
               // The scale is a whole number from 1 to 4, given once; fullscreen is said once.
               {{"--scale"}, "--scale takes a whole number from 1 to 4"},
               {{"--scale", "0"}, "--scale takes a whole number from 1 to 4, not \"0\""},
               {{"--scale", "5"}, "--scale takes a whole number from 1 to 4, not \"5\""},
               {{"--scale", "2.0"}, "--scale takes a whole number from 1 to 4, not \"2.0\""},
               {{"--scale", "-1"}, "--scale takes a whole number from 1 to 4, not \"-1\""},
               {{"--scale", "02"}, "--scale takes a whole number from 1 to 4, not \"02\""},
               {{"--scale", "x"}, "--scale takes a whole number from 1 to 4, not \"x\""},
               {{"--scale=5"}, "--scale takes a whole number from 1 to 4, not \"5\""},
               {{"--scale="}, "--scale takes a whole number from 1 to 4, not \"\""},
               {{"--scale", "2", "--scale", "2"}, "--scale is given twice"},
               {{"--fullscreen", "--fullscreen"}, "--fullscreen is given twice"},
               {{"--scale", "2", "--help"}, "--help takes no other argument"},
               {{"--fullscreen", "--version"}, "--version takes no other argument"},
               {{"--fullscreen=1"}, "unknown argument \"--fullscreen=1\""},
               {{"--scale", "2", "map.jpg"}, "unknown argument \"map.jpg\""},
               // A session is named after --record or --play, one of the two, once.
               {{"--record"}, "--record takes the session's file name"},
               {{"--play"}, "--play takes the session's file name"},
               {{"--record", ""}, "--record takes the session's file name"},
               {{"--play", "a", "b"}, "unknown argument \"b\""},
               {{"--record", "a", "--play", "b"}, "--record and --play cannot both be given"},
               {{"--record", "a", "--record", "b"}, "--record is given twice"},
               {{"--replay", "a"}, "unknown argument \"--replay\""}};
  for (const auto& c : cases) {
    const CommandLineAnswer a = ReadCommandLine(c.args);
    // The label holds at most the first two arguments, and the size check keeps args[1] from being
    // read in one-argument rows. Rows that start alike, such as the three beginning "--scale 2",
    // share a label and are told apart by the expected reason.
    const std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_FALSE(a.play) << shown;
    EXPECT_EQ(a.status, 2) << shown;
    EXPECT_TRUE(a.out.empty()) << shown;
    // The whole text is compared, so one reason only may be reported: "-h" must give the line
    // kladivo: unknown argument "-h" and then the usage line.
    EXPECT_EQ(a.err, std::string("kladivo: ") + c.why + "\n" + kUsageLine) << shown;
  }
}

TEST(CommandLine, TheVersionIsOfThreeNumbers) {
  const std::string v = kVersion;
  int dots = 0;
  for (char c : v) {
    // Every character but a dot must be a digit, so 1.2.3 passes, while 1.2.3-rc fails at the
    // hyphen and 1.2 fails the count of dots below.
    if (c == '.')
      ++dots;
    else
      EXPECT_TRUE(c >= '0' && c <= '9') << v;
  }
  EXPECT_EQ(dots, 2) << v;
}

}  // namespace
}  // namespace kl
