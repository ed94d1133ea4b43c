// Virtual controllers for tests, set up and moved by the lines of a script.
#include "platform/sdl/sdl_virtual_pads.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace kl {

namespace {

// On the reader's thread, which the loop may outlive or not: it shares nothing but the event type.
void ReadLines(VirtualPads::Opener open, Uint32 eventType) {
  const std::unique_ptr<std::istream> in = open();
  if (!in) return;
  for (std::string line; std::getline(*in, line);) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "wait") {
      long ms = 0;
      words >> ms;
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      continue;
    }
    SDL_Event e{};
    if (verb == "quit") {
      e.type = SDL_QUIT;
    } else {
      e.type = eventType;
      e.user.data1 = new std::string(line);
    }
    if (SDL_PushEvent(&e) != 1) {
      delete static_cast<std::string*>(e.user.data1);
      return;  // the loop is gone
    }
  }
}

}  // namespace

VirtualPads::VirtualPads(Opener open, std::ostream& log) : log_(log), eventType_(SDL_RegisterEvents(1)) {
  if (!ok()) return;
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  // The thread is left to itself: a read from a pipe nobody writes to may never end.
  std::thread(ReadLines, std::move(open), eventType_).detach();
}

VirtualPads::~VirtualPads() {
  for (auto& [n, j] : pads_) {
    const int index = DeviceIndexOf(j);
    SDL_JoystickClose(j);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int VirtualPads::DeviceIndexOf(SDL_Joystick* j) const {
  const SDL_JoystickID id = SDL_JoystickInstanceID(j);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}

bool VirtualPads::Handle(const SDL_Event& e) {
  if (!ok() || e.type != eventType_) return false;
  std::unique_ptr<std::string> line(static_cast<std::string*>(e.user.data1));
  if (line) Do(*line);
  return true;
}

bool VirtualPads::Do(const std::string& line) {
  std::istringstream words(line);
  std::string verb, name;
  int n = 0;
  words >> verb;
  auto fail = [&](const std::string& why) {
    log_ << "kladivo: test pad: " << why << ": " << line << std::endl;
    return false;
  };
  if (verb.empty() || verb[0] == '#') return true;
  if (verb == "attach") {
    words >> name;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    if (name == "unmapped") {
      desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
      desc.naxes = 2;
      desc.nbuttons = 4;
      desc.name = "kladivo test joystick";
      // A maker's and a model's number (pid.codes' test device): SDL takes a mapping given by
      // SDL_GAMECONTROLLERCONFIG for a device only by them, not for one known by its name alone.
      desc.vendor_id = 0x1209;
      desc.product_id = 0x0001;
    } else {
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.naxes = SDL_CONTROLLER_AXIS_MAX;
      desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      desc.name = "kladivo test pad";
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return fail(SDL_GetError());
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) return fail(SDL_GetError());
    pads_[++attached_] = j;
    SDL_JoystickUpdate();
    return true;
  }
  words >> n;
  const auto pad = pads_.find(n);
  if (pad == pads_.end()) return fail("no such pad");
  SDL_Joystick* j = pad->second;
  if (verb == "detach") {
    const int index = DeviceIndexOf(j);
    SDL_JoystickClose(j);
    pads_.erase(pad);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_JoystickUpdate();
    return true;
  }
  words >> name;
  if (verb == "press" || verb == "release") {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return fail("no such button");
    SDL_JoystickSetVirtualButton(j, b, verb == "press" ? SDL_PRESSED : SDL_RELEASED);
  } else if (verb == "axis") {
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    long value = 0;
    if (a == SDL_CONTROLLER_AXIS_INVALID) return fail("no such axis");
    if (!(words >> value) || value < -32768 || value > 32767) return fail("no axis value");
    SDL_JoystickSetVirtualAxis(j, a, static_cast<Sint16>(value));
  } else {
    return fail("no such command");
  }
  SDL_JoystickUpdate();
  return true;
}

}  // namespace kl
