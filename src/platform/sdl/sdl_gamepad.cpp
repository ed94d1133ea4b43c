// SDL's controllers and their events, handed to PadInput by the pad's own names.
#include "platform/sdl/sdl_gamepad.h"

namespace kl {

namespace {

// Buttons without a case here still reach PadInput, all as Other, so it cannot tell them apart.
PadButton ButtonOf(uint8_t b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::South;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::West;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return PadButton::Other;
  }
}

// The left trigger and the right stick fall under Other.
PadAxis AxisOf(uint8_t a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return PadAxis::TriggerRight;
    default:
      return PadAxis::Other;
  }
}

}  // namespace

SdlGamepads::SdlGamepads(KeyRepeat repeat, std::ostream& log) : input_(repeat), log_(log) {}

SdlGamepads::~SdlGamepads() {
  // The controllers are closed while SDL's controller layer is still up; quitting it comes last.
  for (auto& [id, c] : open_) SDL_GameControllerClose(c);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// SDL counts the starts of a subsystem: a repeated call returns before starting it again, so the
// destructor's single quit balances it. After a failure started_ stays false, and a later call
// tries afresh.
bool SdlGamepads::Start() {
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log_ << "kladivo: no game controllers: " << SDL_GetError() << std::endl;
    return false;
  }
  started_ = true;
  return true;
}

void SdlGamepads::Add(int index) {
  // The index is only a place in SDL's current device list and can shift as devices come and go.
  // The instance id stays with the device while it is plugged in and is what later events carry,
  // so open_ is keyed by it.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  if (id < 0 || open_.count(id)) return;  // gone already, or opened when it was first told
  SDL_GameController* c = SDL_GameControllerOpen(index);
  if (!c) {
    log_ << "kladivo: the controller " << SDL_JoystickNameForIndex(index) << " cannot be opened: " << SDL_GetError()
         << std::endl;
    return;
  }
  open_[id] = c;
  input_.Added(id);
}

// An id that is not in open_, such as that of a controller that failed to open, is ignored, so
// PadInput hears of a removal only for a controller it was told had been added.
void SdlGamepads::Remove(SDL_JoystickID id, int64_t now) {
  const auto it = open_.find(id);
  if (it == open_.end()) return;
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  input_.Removed(id, now);
}

// Actions are appended to `out`, leaving what it already holds. A true result means the event was
// a controller's or joystick's, not that it gave the game anything.
bool SdlGamepads::Handle(const SDL_Event& e, int64_t now, const PadScene& scene, std::vector<PadAction>& out) {
  switch (e.type) {
    case SDL_JOYDEVICEADDED:
      // Every joystick is told so; those SDL can map come again as controllers.
      if (!SDL_IsGameController(e.jdevice.which)) {
        // 32 hex digits for the GUID's 16 bytes, and the closing zero.
        char guid[33] = "";
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(e.jdevice.which), guid, sizeof guid);
        const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
        log_ << "kladivo: the controller \"" << (name ? name : "") << "\" (" << guid
             << ") has no mapping and is ignored; SDL_GAMECONTROLLERCONFIG can give it one" << std::endl;
      }
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index; in the removal, button and axis events it is the instance
      // id.
      Add(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Remove(e.cdevice.which, now);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // Presses and releases share this path, told apart by the flag made from the event's type.
      const auto a =
          input_.Button(e.cbutton.which, ButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, now, scene);
      out.insert(out.end(), a.begin(), a.end());
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto a = input_.Axis(e.caxis.which, AxisOf(e.caxis.axis), e.caxis.value, now, scene);
      out.insert(out.end(), a.begin(), a.end());
      return true;
    }
    default:
      // Raw joystick events such as SDL_JOYBUTTONDOWN end here: taken, but adding no action.
      return Takes(e);  // the rest of them: nothing for the game
  }
}

}  // namespace kl
