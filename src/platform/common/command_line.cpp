// --help, --version, the scale and fullscreen, --record and --play; for anything else, what is
// wrong with it and the usage line.
#include "platform/common/command_line.h"

#include "app/version.h"

namespace kl {

namespace {

// Turns the arguments into one answer that tells the caller to start the game or to print a text
// and exit. A lone --help or --version is settled first; otherwise one pass from left to right
// fills in the options, and the first fault ends it with the usage answer. Repeats are noticed by
// a field that no longer has its default, so a value equal to that default must never be accepted.
constexpr const char* kUsage =
    "usage: kladivo [--scale N] [--fullscreen] [--record SESSION | --play SESSION] | --help | --version\n";

// "1" to "4": the scene's scale; 0 for anything else.
int ScaleNumber(const std::string& s) {
  // The length test comes first, so an empty string is never indexed. "3" gives 3, while "0", "5"
  // and "12" give 0.
  return s.size() == 1 && s[0] >= '1' && s[0] <= '0' + kMaxScale ? s[0] - '0' : 0;
}

// The argument that is wrong, named, then the usage.
CommandLineAnswer Usage(const std::string& why) {
  // Starts from a fresh answer, so options read before the fault are dropped.
  CommandLineAnswer a;
  a.play = false;
  a.status = 2;
  a.err = "kladivo: " + why + "\n" + kUsage;
  return a;
}

std::string Unknown(const std::string& arg) { return "unknown argument \"" + arg + "\""; }

}  // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args) {
  CommandLineAnswer a;
  if (args.size() == 1 && args[0] == "--version") {
    a.play = false;
    a.out = std::string("kladivo ") + kVersion + "\n";
    return a;
  }
  if (args.size() == 1 && args[0] == "--help") {
    a.play = false;
    a.out = std::string(kUsage) +
            "A small side-view action game in one window. Click a world on the map; A/D or Left/Right\n"
            "walk, W or Up jumps, Space shoots; F11 or Alt+Enter switches fullscreen on and off. It\n"
            "reads its pictures and sounds from the folder it starts in, which the installed launcher sets.\n"
            "  --scale N         show the scene N times enlarged, N from 1 to 4 (default: the scale\n"
            "                    the desktop asks for, as far as the screen has room)\n"
            "  --fullscreen      start fullscreen\n"
            "  --record SESSION  play as usual and write everything the game is given into the\n"
            "                    new file SESSION (gzip-compressed if it ends in .gz; never over\n"
            "                    a file that exists), to attach to a bug report\n"
            "  --play SESSION    show a recorded session (plain or gzip-compressed) at its pace\n"
            "                    (the keys and the mouse do not reach the game), then say\n"
            "                    whether it stayed in step\n"
            "  --help            show this text and exit\n"
            "  --version         show the version and exit\n";
    return a;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool scale = arg == "--scale" || arg.rfind("--scale=", 0) == 0;
    // Reached only when other arguments stand beside it, as in "--fullscreen --help"; alone,
    // either was answered above.
    if (arg == "--help" || arg == "--version") return Usage(arg + " takes no other argument");
    if (arg == "--fullscreen") {
      if (a.fullscreen) return Usage("--fullscreen is given twice");
      a.fullscreen = true;
    } else if (scale) {
      // Zero can only mean not given yet, since a bad number returns below.
      if (a.scale) return Usage("--scale is given twice");
      const bool apart = arg == "--scale";
      if (apart && i + 1 == args.size())
        return Usage("--scale takes a whole number from 1 to " + std::to_string(kMaxScale));
      // The separate form steps past its value, so the loop does not read it as an argument; the
      // joined form cuts the 8 characters of "--scale=".
      const std::string n = apart ? args[++i] : arg.substr(8);
      a.scale = ScaleNumber(n);
      if (!a.scale)
        return Usage("--scale takes a whole number from 1 to " + std::to_string(kMaxScale) + ", not \"" + n + "\"");
    } else if (arg == "--record" || arg == "--play") {
      std::string& file = arg == "--record" ? a.record : a.playback;
      if (!file.empty()) return Usage(arg + " is given twice");
      // This option's own field is empty by now, so a name found here belongs to the other one.
      if (!a.record.empty() || !a.playback.empty()) return Usage("--record and --play cannot both be given");
      // An empty name is refused because an empty field stands for an option not given.
      if (i + 1 == args.size() || args[i + 1].empty()) return Usage(arg + " takes the session's file name");
      file = args[++i];
    } else {
      return Usage(Unknown(arg));
    }
  }
  return a;
}

}  // namespace kl
