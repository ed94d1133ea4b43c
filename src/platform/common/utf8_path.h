// File names from the command line are UTF-8 (on Windows SDL makes them so from the wide command
// line); a path made from them opens the same file on every system, by wide name on Windows.
#pragma once

#include <filesystem>
#include <string>

namespace kl {

inline std::filesystem::path PathFromUtf8(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace kl
