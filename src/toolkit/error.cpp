// Turning an allocation failure into the game's own error.
#include "toolkit/error.h"

#include <new>

namespace kl {

GameError CurrentGameError() {
  try {
    throw;
  } catch (const GameError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return GameError(kOutOfMemory);
  } catch (const std::length_error&) {
    return GameError(kOutOfMemory);
  }
}

}  // namespace kl
