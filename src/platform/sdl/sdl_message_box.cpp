// Drawing the error box into its window surface and closing it on OK, Enter, Space or Escape.
#include "platform/sdl/sdl_message_box.h"

#include <algorithm>
#include <cmath>

#include "platform/common/text_wrap.h"

namespace kl {

namespace {

constexpr int kMargin = 20;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kMinWidth = 240;
constexpr int kButtonW = 88, kButtonH = 26;
constexpr int kStripHeight = kButtonH + 2 * 11;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kStrip = 0xFFF0F0F0;
constexpr uint32_t kText = 0xFF000000;
constexpr uint32_t kIconRed = 0xFFC42B1C;
constexpr uint32_t kButtonFace = 0xFFE1E1E1;
constexpr uint32_t kButtonHeld = 0xFFCCE4F7;
constexpr uint32_t kButtonBorder = 0xFF0078D7;

uint32_t Blend(uint32_t under, uint32_t over, double a) {
  auto ch = [&](int shift) {
    const double u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
    return static_cast<uint32_t>(std::lround(o * a + u * (1 - a))) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Coverage of a pixel by a shape given as a signed distance (negative inside), one-pixel edge.
double Coverage(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The error icon: a red disc with a white X, anti-aliased.
void DrawIcon(SDL_Surface* s, int left, int top) {
  const double r = kIconSize / 2.0, c = kIconSize / 2.0, arm = kIconSize * 0.2;
  for (int y = 0; y < kIconSize; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + (top + y) * s->pitch) + left;
    for (int x = 0; x < kIconSize; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      uint32_t p = Blend(row[x], kIconRed, Coverage(std::hypot(px - c, py - c) - r));
      const double cross = std::min(DistanceToSegment(px, py, c - arm, c - arm, c + arm, c + arm),
                                    DistanceToSegment(px, py, c - arm, c + arm, c + arm, c - arm));
      p = Blend(p, kWhite, Coverage(cross - 1.6));
      row[x] = p;
    }
  }
}

void Fill(SDL_Surface* s, SDL_Rect r, uint32_t argb) {
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
}

}  // namespace

SdlMessageBoxes::SdlMessageBoxes(SDL_Window* owner) : owner_(owner), font_(kTextPointSize) {}

SdlMessageBoxes::~SdlMessageBoxes() {
  if (window_) SDL_DestroyWindow(window_);
}

void SdlMessageBoxes::Layout(const std::string& message) {
  lines_ = WrapText(message, kMaxTextWidth, [this](const std::string& t) { return font_.Width(t); });
  int textW = 0;
  for (const std::string& l : lines_) textW = std::max(textW, font_.Width(l));
  const int lineH = std::max(font_.LineHeight(), 1);
  const int textH = lineH * static_cast<int>(lines_.size());
  width_ = std::max(kMinWidth, kMargin + kIconSize + kIconGap + textW + kMargin);
  const int body = std::max(kIconSize, textH) + 2 * kMargin;
  height_ = body + kStripHeight;
  // A one-line message sits level with the icon's middle.
  text_ = {kMargin + kIconSize + kIconGap, kMargin + std::max(0, (kIconSize - textH) / 2), textW, textH};
  button_ = {width_ - kMargin - kButtonW, body + (kStripHeight - kButtonH) / 2, kButtonW, kButtonH};
}

void SdlMessageBoxes::Show(const std::string& title, const std::string& message) {
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (owner_ && !(SDL_GetWindowFlags(owner_) & SDL_WINDOW_SHOWN)) {
    // A box made before its owner is shown would open behind it (and on Wayland stay there).
    waiting_ = true;
    waitingTitle_ = title;
    waitingMessage_ = message;
    return;
  }
  waiting_ = false;
  Layout(message);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (owner_) {
    int ox, oy, ow, oh;
    SDL_GetWindowPosition(owner_, &ox, &oy);
    SDL_GetWindowSize(owner_, &ow, &oh);
    x = ox + (ow - width_) / 2;
    y = oy + (oh - height_) / 2;
  }
  window_ = SDL_CreateWindow(title.c_str(), x, y, width_, height_, SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
  if (!window_) {
    // No window for the box: the message is on standard error already; count it closed.
    if (onClosed) onClosed();
    return;
  }
  windowId_ = SDL_GetWindowID(window_);
  // Tied to the game window: transient for it under X11 (set before mapping), its child under
  // Wayland (which takes the parent only once the box is shown), so it stays above the game.
  if (owner_) SDL_SetWindowModalFor(window_, owner_);
  buttonHeld_ = false;
  spaceHeld_ = false;
  SDL_ShowWindow(window_);
  if (owner_) SDL_SetWindowModalFor(window_, owner_);
  Draw();
  Raise();
}

void SdlMessageBoxes::OwnerShown() {
  if (waiting_) {
    Show(waitingTitle_, waitingMessage_);
  } else {
    Raise();
  }
}

void SdlMessageBoxes::Raise() {
  if (!window_) return;
  SDL_RaiseWindow(window_);
}

void SdlMessageBoxes::Draw() {
  if (!window_) return;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return;
  Fill(s, {0, 0, width_, height_}, kWhite);
  Fill(s, {0, height_ - kStripHeight, width_, kStripHeight}, kStrip);
  SDL_LockSurface(s);
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888)
    DrawIcon(s, kMargin, kMargin);
  SDL_UnlockSurface(s);
  const int lineH = font_.LineHeight();
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (SDL_Surface* t = font_.RenderSurface(lines_[i], kText)) {
      SDL_Rect at{text_.x, text_.y + static_cast<int>(i) * lineH, t->w, t->h};
      SDL_BlitSurface(t, nullptr, s, &at);
      SDL_FreeSurface(t);
    }
  }
  Fill(s, button_, kButtonBorder);
  Fill(s, {button_.x + 1, button_.y + 1, button_.w - 2, button_.h - 2},
       buttonHeld_ || spaceHeld_ ? kButtonHeld : kButtonFace);
  if (SDL_Surface* t = font_.RenderSurface("OK", kText)) {
    SDL_Rect at{button_.x + (button_.w - t->w) / 2, button_.y + (button_.h - t->h) / 2, t->w, t->h};
    SDL_BlitSurface(t, nullptr, s, &at);
    SDL_FreeSurface(t);
  }
  SDL_UpdateWindowSurface(window_);
}

// A key pressed while the box was open stays the box's until it is released: its auto-repeats
// after the box closed (Enter held on, say) must not reach the game. A fresh press of such a key
// means its release was missed, and it is the game's again.
bool SdlMessageBoxes::TakeKeyBegunInBox(const SDL_Event& e) {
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

void SdlMessageBoxes::Close() {
  waiting_ = false;
  if (!window_) return;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  windowId_ = 0;
  if (owner_) SDL_RaiseWindow(owner_);
  if (onClosed) onClosed();
}

bool SdlMessageBoxes::HandleEvent(const SDL_Event& e) {
  if (!window_) {
    if (!waiting_) return TakeKeyBegunInBox(e);
    // A box waiting for the game window already keeps the keys from it, as an open box does.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) keysBegunInBox_.insert(e.key.keysym.sym);
    if (e.type == SDL_KEYUP) keysBegunInBox_.erase(e.key.keysym.sym);
    return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
  }
  auto onOk = [this](int x, int y) {
    const SDL_Point p{x, y};
    return SDL_PointInRect(&p, &button_) == SDL_TRUE;
  };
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
            Draw();
          }
          break;
        default:
          break;
      }
      return true;
    case SDL_KEYUP:
      keysBegunInBox_.erase(e.key.keysym.sym);
      if (e.key.keysym.sym == SDLK_SPACE && spaceHeld_) {
        spaceHeld_ = false;
        Close();
      }
      return true;
    case SDL_TEXTINPUT:
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.windowID != windowId_) return false;
      if (e.button.button == SDL_BUTTON_LEFT && onOk(e.button.x, e.button.y)) {
        buttonHeld_ = true;
        Draw();
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID != windowId_) return false;
      if (e.button.button == SDL_BUTTON_LEFT && buttonHeld_) {
        buttonHeld_ = false;
        if (onOk(e.button.x, e.button.y)) {
          Close();
        } else {
          Draw();
        }
      }
      return true;
    case SDL_MOUSEMOTION:
      return e.motion.windowID == windowId_;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != windowId_) return false;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        Close();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        Draw();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace kl
