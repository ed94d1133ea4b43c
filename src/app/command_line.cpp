// --help, --version, and a one-line usage for anything else.
#include "app/command_line.h"

#include "app/version.h"

namespace kl {

namespace {

constexpr const char* kUsage = "usage: kladivo [--help | --version]\n";

}  // namespace

// With no arguments the defaults go back untouched, so play stays true. Every other path clears
// play first and fills only one of out and err.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args) {
  CommandLineAnswer a;
  if (args.empty()) return a;
  a.play = false;
  if (args.size() == 1 && args[0] == "--version") {
    a.out = std::string("kladivo ") + kVersion + "\n";
  } else if (args.size() == 1 && args[0] == "--help") {
    a.out = std::string(kUsage) +
            "A small side-view action game in one window. Click a world on the map; A/D or Left/Right\n"
            "walk, W or Up jumps, Space shoots. The game has no options: it reads its pictures and\n"
            "sounds from the folder it starts in, which the installed launcher sets.\n"
            "  --help     show this text and exit\n"
            "  --version  show the version and exit\n";
  } else {
    // Both options must stand alone: "--help --version" has two arguments, fails both size tests
    // and ends here with status 2 and the usage on err.
    a.status = 2;
    a.err = kUsage;
  }
  return a;
}

}  // namespace kl
