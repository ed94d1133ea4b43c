// The game controllers, through SDL's game-controller layer and its mapping database (mappings
// given in SDL_GAMECONTROLLERCONFIG come first, as SDL reads them): each one plugged in, at start
// or later, is opened; one SDL has no mapping for is named once on the log and left alone. Their
// buttons and sticks go to PadInput, which says what the game is given.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/common/pad_input.h"

namespace kl {

class SdlGamepads {
 public:
  SdlGamepads(KeyRepeat repeat, std::ostream& log);
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Starts SDL's controller layer; where it cannot start the reason goes to the log and the game
  // plays on without controllers. The controllers already plugged in arrive as events.
  bool Start();
  // Whether `e` is a controller's or a joystick's: the events Handle takes.
  static bool Takes(const SDL_Event& e) { return e.type >= SDL_JOYAXISMOTION && e.type < SDL_FINGERDOWN; }
  // Takes a controller's or joystick's event, adding to `out` what it gives the game; false for
  // every other event.
  bool Handle(const SDL_Event& e, int64_t now, const PadScene& scene, std::vector<PadAction>& out);
  std::vector<PadAction> Due(int64_t now, const PadScene& scene) { return input_.Due(now, scene); }
  std::optional<int64_t> NextDue() const { return input_.NextDue(); }
  size_t Opened() const { return open_.size(); }

 private:
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id, int64_t now);

  PadInput input_;
  std::ostream& log_;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  bool started_ = false;
};

}  // namespace kl
