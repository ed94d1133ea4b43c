// The desktop's message bus (D-Bus on Linux), which SDL's video uses for the screensaver and input
// methods when it can find one.
#pragma once

namespace kl {

// Whether libdbus can find the session's bus by itself: its address is set, or the session keeps
// its socket at $XDG_RUNTIME_DIR/bus. Otherwise libdbus would start a bus of its own through
// dbus-launch, forking the game (about 15 ms of its start) for a bus with no screensaver or input
// method on it.
bool SessionBusFindable(const char* address, const char* runtimeDir);

// Before SDL's video starts: with no bus to be found, tells libdbus there is none, and SDL keeps
// the screen awake through the display instead.
void KeepOffUnfindableSessionBus();

}  // namespace kl
