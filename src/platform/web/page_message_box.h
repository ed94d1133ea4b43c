// The error box on the page: the game's own box (icon, message, OK) drawn over the scene by the
// page, with the desktop box's rules. It does not block: the loop hands it its events and goes on
// ticking meanwhile. While it is open every key is the box's; Enter and Escape close it when
// pressed, Space when released; a key pressed while it was open stays the box's until released.
#pragma once

#include <SDL.h>

#include <functional>
#include <set>
#include <string>

#include "toolkit/error_report.h"

namespace kl {

class PageMessageBoxes : public MessageBoxes {
 public:
  void Show(const std::string& title, const std::string& message) override;
  // Runs when the player closes the box.
  std::function<void()> onClosed;
  bool IsOpen() const { return open_; }
  // Takes an event meant for the box; true when it was the box's.
  bool HandleEvent(const SDL_Event& e);
  // The OK button's work (a pad's press).
  void Confirm() { Close(); }
  // Takes the box away without telling (the game it belonged to is gone).
  void Dismiss();
  // The OK button's click on the page, once a pass.
  void TakeClick();

 private:
  void Close();
  bool TakeKeyBegunInBox(const SDL_Event& e);

  bool open_ = false;
  bool spaceHeld_ = false;
  std::set<SDL_Keycode> keysBegunInBox_;
};

}  // namespace kl
