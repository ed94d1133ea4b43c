// The key repeat as the X server or the Wayland compositor has it, each asked over a connection
// of our own (SDL's is its own business).
#include "platform/os/desktop_key_repeat.h"

#ifdef KLADIVO_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif
#ifdef KLADIVO_WAYLAND
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#endif

namespace kl {

namespace {

#ifdef KLADIVO_X11
// Asks the display server for its key repeat over a short-lived connection, and gives no value
// when it cannot connect or gets no answer. X11 replies to direct calls. Wayland replies by
// events: Global binds a seat, Capabilities takes its keyboard, and RepeatInfo stores the figures,
// all through the WaylandAsk passed as their data pointer.
std::optional<DesktopRepeat> X11KeyRepeat() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::nullopt;
  std::optional<DesktopRepeat> r;
  XKeyboardState keyboard{};
  XGetKeyboardControl(d, &keyboard);
  unsigned int delay = 0, interval = 0;
  if (keyboard.global_auto_repeat == AutoRepeatModeOff) {
    // Repeat switched off is an answer in itself, told by the count of 0; an empty optional would
    // mean the setting is unknown.
    r = DesktopRepeat{500, 0, 1000};
  } else if (XkbGetAutoRepeatRate(d, XkbUseCoreKbd, &delay, &interval) && interval > 0) {
    // X gives the time between repeats, so an interval of 40 becomes one repeat every 40 ms.
    r = DesktopRepeat{static_cast<int64_t>(delay), 1, static_cast<int64_t>(interval)};
  }
  XCloseDisplay(d);
  return r;
}
#endif

#ifdef KLADIVO_WAYLAND
// The seat's keyboard tells its repeat once bound (wl_seat version 4 and later).
struct WaylandAsk {
  // Also the mark that a seat was found: later seats are passed over once it is set.
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  std::optional<DesktopRepeat> repeat;
};

// The descriptor belongs to the receiver of the event, so it must be closed here or it would leak.
void NoKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
// The empty handlers must exist, because libwayland aborts when an event arrives for a null
// listener entry.
void NoEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void NoLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void NoKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void NoModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
// The rate is in repeats a second, hence the span of 1000 ms: rate 25 and delay 600 give {600, 25,
// 1000}.
void RepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
  // A rate of 0 turns the repeat off.
  static_cast<WaylandAsk*>(data)->repeat = DesktopRepeat{delay, rate > 0 ? rate : 0, 1000};
}
const wl_keyboard_listener kKeyboardListener = {NoKeymap, NoEnter, NoLeave, NoKey, NoModifiers, RepeatInfo};

void Capabilities(void* data, wl_seat* seat, uint32_t caps) {
  auto* ask = static_cast<WaylandAsk*>(data);
  // A seat may announce its capabilities again, so the keyboard is taken only once.
  if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !ask->keyboard) {
    ask->keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(ask->keyboard, &kKeyboardListener, ask);
  }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {Capabilities, SeatName};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto* ask = static_cast<WaylandAsk*>(data);
  // Version 4 is the first whose keyboards tell their repeat. Binding exactly 4 also keeps events
  // of later versions away from these listeners.
  if (!ask->seat && std::strcmp(interface, wl_seat_interface.name) == 0 && version >= 4) {
    ask->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 4));
    wl_seat_add_listener(ask->seat, &kSeatListener, ask);
  }
}
void GlobalGone(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalGone};

std::optional<DesktopRepeat> WaylandKeyRepeat() {
  wl_display* d = wl_display_connect(nullptr);
  if (!d) return std::nullopt;
  // Lives on the stack, which suffices because the listeners run only within the round trips
  // below.
  WaylandAsk ask;
  wl_registry* registry = wl_display_get_registry(d);
  wl_registry_add_listener(registry, &kRegistryListener, &ask);
  // The globals, then the seat's capabilities, then the keyboard's repeat.
  for (int i = 0; i < 3 && !ask.repeat; ++i) {
    // Requests made by the handlers in one round trip are answered in the next, so each step needs
    // its own. A negative result means the connection has failed.
    if (wl_display_roundtrip(d) < 0) break;
  }
  // The proxies belong to the connection, so they are destroyed before it is closed.
  if (ask.keyboard) wl_keyboard_destroy(ask.keyboard);
  if (ask.seat) wl_seat_destroy(ask.seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(d);
  return ask.repeat;
}
#endif

}  // namespace

std::optional<DesktopRepeat> DesktopKeyRepeat(const std::string& driver) {
#ifdef KLADIVO_X11
  if (driver == "x11") return X11KeyRepeat();
#endif
#ifdef KLADIVO_WAYLAND
  if (driver == "wayland") return WaylandKeyRepeat();
#endif
  (void)driver;
  // Reached for any other driver, and for one whose support was not built in.
  return std::nullopt;
}

}  // namespace kl
