// The loop's wakes on the browser's timers.
#include "platform/os/page_wake.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

namespace kl {

namespace {

WakeCall pending = nullptr;
long timeout = 0;

void Fire(void*) {
  timeout = 0;
  if (WakeCall call = pending) call();
}

}  // namespace

void WakeAfter(int64_t ms, WakeCall call) {
  if (timeout) emscripten_clear_timeout(timeout);
  pending = call;
  timeout = emscripten_set_timeout(Fire, static_cast<double>(ms > 0 ? ms : 0), nullptr);
}

void WakeNow() {
  if (pending) WakeAfter(0, pending);
}

double PageClockMs() { return emscripten_get_now(); }

}  // namespace kl

// The page's controls wake the loop at once (page.js calls it after a click).
extern "C" EMSCRIPTEN_KEEPALIVE void kl_page_wake() { kl::WakeNow(); }
