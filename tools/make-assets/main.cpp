// make-assets: draws and composes every picture and sound of the game into the given folder,
// and the game's icons.
#include <chrono>
#include <cstring>
#include <exception>
#include <iostream>
#include <thread>

#include "assets.h"

// Chooses between three modes by argument count and first argument: a contact sheet, the icons, or
// the full set of pictures and sounds, which is also timed. The exit code is 0 on success, 1 when
// a std::exception reaches main, and 2 for a wrong command line.
int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::strcmp(argv[1], "--contact-sheet") == 0) {
      kl::art::WriteContactSheet(argv[2], argv[3]);
      return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
      kl::art::WriteIcons(argv[2]);
      return 0;
    }
    if (argc != 2) {
      std::cerr << "usage: make-assets FOLDER\n       make-assets --contact-sheet OUT.png FOLDER\n"
                   "       make-assets --icons FOLDER\n";
      return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is asked
    // for.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int changed = kl::art::GenerateAll(argv[1], threads);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "make-assets: " << changed << " files written in " << secs << " s\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "make-assets: " << e.what() << "\n";
    return 1;
  }
}
