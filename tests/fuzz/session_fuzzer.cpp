// Random bytes played as the lines after a session's header,
// on a game with no files: every input ends with a verdict, and every verdict but "finished"
// names its line. A crash, a hang or a huge allocation is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/game.h"
#include "app/version.h"
#include "session/script_runner.h"
#include "toolkit/file_source.h"

namespace {

class SilentAudio : public kl::AudioOutput {
 public:
  void Open(int, const std::string&) override {}
  void Close(int) override {}
  void Play(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // With the header before them, the lines are a session's: a "wait" (which could make up days
  // of ticks) is refused, as a session names each of its ticks.
  const std::string text =
      std::string("session 2 kladivo ") + kl::kVersion + "\n" + std::string(reinterpret_cast<const char*>(data), size);
  static const kl::MemoryFiles noFiles;
  SilentAudio audio;
  kl::ErrorReporter reporter("kladivo", nullptr, nullptr);
  kl::Game game(audio, noFiles, reporter, nullptr);
  std::istringstream in(text);
  kl::ScriptRunner runner(game, in);
  if (!runner.IsSession()) std::abort();
  game.FixSeed(1);
  game.Create();
  const kl::ScriptRunner::Outcome o = runner.Run();
  if (o == kl::ScriptRunner::Outcome::Running) std::abort();
  if (o != kl::ScriptRunner::Outcome::Finished && runner.message().find(" line ") == std::string::npos) std::abort();
  return 0;
}
