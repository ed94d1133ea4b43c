// The one error type of the game: it carries the text the player is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace kl {

class GameError : public std::runtime_error {
 public:
  explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kl
