// The error box's keys and its OK button; the page draws it (page.js).
#include "platform/web/page_message_box.h"

#include "platform/os/browser_page.h"

namespace kl {

void PageMessageBoxes::Show(const std::string& title, const std::string& message) {
  open_ = true;
  spaceHeld_ = false;
  ShowPageBox(title, message);
}

void PageMessageBoxes::Close() {
  if (!open_) return;
  open_ = false;
  spaceHeld_ = false;
  HidePageBox();
  if (onClosed) onClosed();
}

void PageMessageBoxes::Dismiss() {
  if (open_) HidePageBox();
  open_ = false;
  spaceHeld_ = false;
}

void PageMessageBoxes::TakeClick() {
  if (PageBoxClicked() && open_) Close();
}

// A key pressed while the box was open stays the box's until it is released: its auto-repeats
// after the box closed must not reach the game. A fresh press means its release was missed.
bool PageMessageBoxes::TakeKeyBegunInBox(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  auto held = keysBegunInBox_.find(e.key.keysym.sym);
  if (held == keysBegunInBox_.end()) return false;
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    keysBegunInBox_.erase(held);
    return false;
  }
  if (e.type == SDL_KEYUP) keysBegunInBox_.erase(held);
  return true;
}

bool PageMessageBoxes::HandleEvent(const SDL_Event& e) {
  if (!open_) return TakeKeyBegunInBox(e);
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat) keysBegunInBox_.insert(e.key.keysym.sym);
      switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
          Close();
          break;
        case SDLK_SPACE:
          // Space pushes the button down; the release then acts, as with a click.
          if (!e.key.repeat && !spaceHeld_) {
            spaceHeld_ = true;
            PressPageBox(true);
          }
          break;
        default:
          break;
      }
      return true;
    case SDL_KEYUP:
      keysBegunInBox_.erase(e.key.keysym.sym);
      if (e.key.keysym.sym == SDLK_SPACE && spaceHeld_) Close();
      return true;
    case SDL_TEXTINPUT:
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The box lies over the scene: the page takes the clicks on it, the scene none meanwhile.
      return true;
    default:
      return false;
  }
}

}  // namespace kl
