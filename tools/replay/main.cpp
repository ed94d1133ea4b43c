// kladivo-replay: runs a script or plays a session (the file named as the only argument, else
// standard input), plain or gzip-compressed.
#include <iostream>
#include <memory>

#include "platform/os/session_file.h"
#include "replay.h"
#include "session/line_reader.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Rooted at the working directory, as the game's; each file is read once (nothing changes them
  // while a script plays).
  const kl::HeldDiskFiles files;
  if (argc > 2) {
    std::cerr << "usage: kladivo-replay [SCRIPT | SESSION]\n";
    return 2;
  }
  std::unique_ptr<std::istream> in;
  if (argc == 2) {
    std::string problem;
    in = kl::OpenFileToRead(argv[1], kl::LineReader::kMaxBytes, problem);
    if (!in) {
      std::cerr << "kladivo-replay: cannot read " << argv[1] << ": " << problem << "\n";
      return 2;
    }
  } else {
    in = kl::StandardInputToRead();
  }
  return kl::RunReplay(*in, std::cout, std::cerr, argv[0], files);
}
