// The error box: a small top-level window with an error icon, the message and an OK button.
// It does not block: the event loop hands it its events and goes on ticking meanwhile.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/sdl_text.h"
#include "toolkit/error_report.h"

namespace kl {

class SdlMessageBoxes : public MessageBoxes {
 public:
  // The message's size in points, and the width it wraps at.
  static constexpr int kTextPointSize = 12;
  static constexpr int kMaxTextWidth = 420;

  // `owner` is the game window the box is centred over and kept above (may be null). A box asked
  // for while the owner is still hidden waits for OwnerShown(), so that it never opens behind it.
  explicit SdlMessageBoxes(SDL_Window* owner);
  ~SdlMessageBoxes() override;
  SdlMessageBoxes(const SdlMessageBoxes&) = delete;
  SdlMessageBoxes& operator=(const SdlMessageBoxes&) = delete;

  void Show(const std::string& title, const std::string& message) override;
  // Runs when the player closes the box.
  std::function<void()> onClosed;
  // A box waiting for its owner counts as open: the game window takes no keys meanwhile either.
  bool IsOpen() const { return window_ != nullptr || waiting_; }
  Uint32 WindowId() const { return windowId_; }
  // The owner has just been shown: opens the box that waited for it, or brings an open one to the front.
  void OwnerShown();
  void Raise();
  // Takes an event meant for the box; returns true when it was the box's. While the box is open
  // every key is the box's: the game window takes none meanwhile. Enter and Escape close it when
  // pressed, Space when released; a key pressed while the box was open stays the box's until it
  // is released, so none of its auto-repeats reaches the game after the box has closed.
  bool HandleEvent(const SDL_Event& e);

  // The box's OK, given otherwise than on the box (a controller's button): it closes as OK does.
  void Confirm() {
    if (window_) Close();
  }

  // Where the OK button lies in the box's client area.
  SDL_Rect OkButton() const { return button_; }

 private:
  void Layout(const std::string& message);
  void Draw();
  void Close();
  bool TakeKeyBegunInBox(const SDL_Event& e);

  SDL_Window* owner_;
  SDL_Window* window_ = nullptr;
  Uint32 windowId_ = 0;
  TtfFont font_;
  std::vector<std::string> lines_;
  int width_ = 0, height_ = 0;
  SDL_Rect text_{}, button_{};
  bool buttonHeld_ = false;
  bool waiting_ = false;
  std::string waitingTitle_, waitingMessage_;
  bool spaceHeld_ = false;
  std::set<SDL_Keycode> keysBegunInBox_;
};

}  // namespace kl
