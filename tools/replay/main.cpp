// kladivo-replay: runs a script or plays a session (the file named as the only argument, else
// standard input).
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "replay.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Rooted at the working directory, as the game's; each file is read once (nothing changes them
  // while a script plays).
  const kl::HeldDiskFiles files;
  if (argc > 2) {
    std::cerr << "usage: kladivo-replay [SCRIPT | SESSION]\n";
    return 2;
  }
  if (argc == 2) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::cerr << "kladivo-replay: cannot read " << argv[1] << ": " << std::strerror(errno) << "\n";
      return 2;
    }
    return kl::RunReplay(in, std::cout, std::cerr, argv[0], files);
  }
  return kl::RunReplay(std::cin, std::cout, std::cerr, argv[0], files);
}
