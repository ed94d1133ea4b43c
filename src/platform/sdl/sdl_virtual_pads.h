// For tests: virtual game controllers attached through SDL inside the running game, driven by
// lines read from a stream (a file or a pipe another program writes), one command a line:
//   attach [unmapped]        a new pad, numbered 1, 2, ... in order ("unmapped": one SDL has no
//                            mapping for, a plain joystick of 2 axes and 4 buttons, USB
//                            1209:0001)
//   detach N                 pad N pulled out
//   press N BUTTON           SDL's button names: a, b, x, y, start, back, dpup, dpdown, dpleft, ...
//   release N BUTTON
//   axis N AXIS VALUE        leftx, lefty, righttrigger, ...; VALUE from -32768 to 32767
//   wait MS                  the reading pauses so long (a script's own pace)
//   quit                     the game's window closes
// Each change is sent through SDL's joystick update at once, so that a press and its release
// read together still arrive as two events.
#pragma once

#include <SDL.h>

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace kl {

class VirtualPads {
 public:
  // The lines are read on a thread of their own from the stream `open` gives there (a pipe opens
  // only once its writer does, and a read may wait long); each is carried to the loop's thread
  // as an event, and done there.
  using Opener = std::function<std::unique_ptr<std::istream>()>;
  VirtualPads(Opener open, std::ostream& log);
  ~VirtualPads();
  VirtualPads(const VirtualPads&) = delete;
  VirtualPads& operator=(const VirtualPads&) = delete;
  bool ok() const { return eventType_ != static_cast<Uint32>(-1); }

  // Takes an event carrying one of the lines; false for every other event.
  bool Handle(const SDL_Event& e);
  // Does one line now (the loop's thread); false with a note on the log for a line it cannot do.
  bool Do(const std::string& line);

 private:
  int DeviceIndexOf(SDL_Joystick* j) const;

  std::ostream& log_;
  Uint32 eventType_;
  std::map<int, SDL_Joystick*> pads_;
  int attached_ = 0;
};

}  // namespace kl
