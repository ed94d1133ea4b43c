// The program's arguments: only --help and --version answer; anything else is a usage error.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/version.h"

namespace kl {
namespace {

TEST(CommandLine, NoArgumentsPlaysTheGame) {
  // The list holds only what follows the program's name, so an empty one is a plain start.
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
  // `rfind` from position 0 can match only at the very start, so this asks that the help begin
  // with the usage line and leaves the text after it free.
  EXPECT_EQ(h.out.rfind("usage: kladivo [--help | --version]\n", 0), 0u) << h.out;
  EXPECT_NE(h.out.find("--version"), std::string::npos);
  EXPECT_TRUE(h.err.empty());
}

TEST(CommandLine, AnythingElseIsAOneLineUsageOnStandardErrorWithStatus2) {
  // Options match whole and in exact case, and only alone: `--help` followed by `--version` is
  // refused although each is valid by itself. An empty string still counts as an argument.
  const std::vector<std::vector<std::string>> cases = {
      {"-h"},      {"--Version"}, {"-v"}, {"--verbose"}, {"map.jpg"}, {""}, {"--help", "--version"}, {"--version", "x"},
      {"--help="}, {"--"}};
  for (const auto& args : cases) {
    const CommandLineAnswer a = ReadCommandLine(args);
    // Names the failing case by its first two arguments; the `empty()` test guards `args[0]`.
    const std::string shown = args.empty() ? "" : args[0] + (args.size() > 1 ? " " + args[1] : "");
    EXPECT_FALSE(a.play) << shown;
    EXPECT_EQ(a.status, 2) << shown;
    EXPECT_TRUE(a.out.empty()) << shown;
    EXPECT_EQ(a.err, "usage: kladivo [--help | --version]\n") << shown;
  }
}

TEST(CommandLine, TheVersionIsOfThreeNumbers) {
  const std::string v = kVersion;
  int dots = 0;
  // "1.2.3" passes with two dots; a suffix such as "-rc" fails at its hyphen.
  for (char c : v) {
    if (c == '.')
      ++dots;
    else
      EXPECT_TRUE(c >= '0' && c <= '9') << v;
  }
  EXPECT_EQ(dots, 2) << v;
}

}  // namespace
}  // namespace kl
