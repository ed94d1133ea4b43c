// The game's files as the build's generator made them, held in memory, so that tests run from any
// folder and a test that takes a file away takes it only from its own copy.
#pragma once

#include <filesystem>
#include <string>

#include "toolkit/file_source.h"

namespace kl::test {

// The build's folder of generated files (set by CMake).
inline std::string GameFolder() { return KL_GAME_DIR; }

// A path inside that folder, for tests that must open the real file.
inline std::string GameFilePath(const std::string& name) { return GameFolder() + "/" + name; }

// Every file of the folder under the relative name the game asks for; read once per test program.
inline const MemoryFiles& GameFiles() {
  static const MemoryFiles files = [] {
    namespace fs = std::filesystem;
    MemoryFiles all;
    const DiskFiles disk;
    const fs::path root = GameFolder();
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      all.Put(fs::relative(e.path(), root).generic_string(), disk.Read(e.path().string()));
    }
    return all;
  }();
  return files;
}

}  // namespace kl::test
