// The one error type of the game: it carries the text the player is shown.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace kl {

class GameError : public std::runtime_error {
 public:
  explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

// What the player is shown when memory for a step cannot be had, wherever that happens.
inline constexpr const char* kOutOfMemory = "Out of memory";

// The exception in flight as the player sees it: the game's own error as it is, and an allocation
// that failed (std::bad_alloc, or a size no container can hold) as "Out of memory". Call it only
// inside a catch block; anything else (a programming error) is passed on unchanged.
GameError CurrentGameError();

// For the few steps after which a rule says the handler goes on (docs/ARCHITECTURE.md lists
// them): runs `step` and gives back its failure as the player would see it, instead of raising
// it. A programming error is not the player's: it is passed on.
template <typename Step>
std::optional<GameError> Attempt(Step&& step) {
  try {
    step();
  } catch (...) {
    return CurrentGameError();
  }
  return std::nullopt;
}

}  // namespace kl
