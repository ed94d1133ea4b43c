// A private copy of the game's folder for a test that removes or damages files: every file is
// linked, not copied, and the test runs inside the copy until it ends.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace kl::test {

class PrivateGameFolder {
 public:
  PrivateGameFolder() : home_(std::filesystem::current_path()) {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / ("kladivo-files-" + std::to_string(std::random_device{}()));
    for (const auto& e : fs::recursive_directory_iterator(home_)) {
      const fs::path to = dir_ / fs::relative(e.path(), home_);
      if (e.is_directory()) fs::create_directories(to);
      else {
        fs::create_directories(to.parent_path());
        fs::create_symlink(e.path(), to);
      }
    }
    fs::current_path(dir_);
  }
  ~PrivateGameFolder() {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  PrivateGameFolder(const PrivateGameFolder&) = delete;
  PrivateGameFolder& operator=(const PrivateGameFolder&) = delete;

  // Takes a file away; true when it was there.
  bool Remove(const std::string& name) { return std::filesystem::remove(dir_ / name); }
  // Brings a removed file back.
  void Restore(const std::string& name) { std::filesystem::create_symlink(home_ / name, dir_ / name); }

 private:
  std::filesystem::path home_, dir_;
};

}  // namespace kl::test
