// The page's side of the game: every call here is into page.js (window.kladivo), which draws the
// box, keeps the controls and serves the tests' figures.
#include "platform/os/browser_page.h"

#include <emscripten/emscripten.h>

namespace kl {

namespace {

// clang-format off
EM_JS(void, PageRoomInto, (int* out), {
  var r = window.kladivo ? window.kladivo.room() : [1201, 581, 1201, 581, 0];
  for (var i = 0; i < 5; i++) HEAP32[(out >> 2) + i] = r[i];
});
// Pointers arrive as byte offsets into the WebAssembly heap. HEAP32 is indexed in 4-byte ints,
// hence parts >> 2; each part takes four ints, so a count of 3 passes a view of 12. Both the
// buffer and the subarray are the live heap, not copies.
EM_JS(void, PagePut, (const uint8_t* rgba, int w, int h, const int32_t* parts, int count), {
  if (window.kladivo) window.kladivo.put(HEAPU8.buffer, rgba, w, h, HEAP32.subarray(parts >> 2, (parts >> 2) + 4 * count));
});
// The flag crosses as an int, and !! makes it a real JavaScript boolean.
EM_JS(void, PageHand, (int hand), { if (window.kladivo) window.kladivo.hand(!!hand); });
EM_JS(void, PageFullscreen, (), { if (window.kladivo) window.kladivo.toggleFullscreen(); });
EM_JS(void, PageBox, (const char* title, const char* message), {
  if (window.kladivo) window.kladivo.showBox(UTF8ToString(title), UTF8ToString(message));
});
EM_JS(void, PageBoxPressed, (int pressed), { if (window.kladivo) window.kladivo.pressBox(!!pressed); });
EM_JS(void, PageBoxHide, (), { if (window.kladivo) window.kladivo.hideBox(); });
// Without window.kladivo the answer is 0, which PageBoxClicked reads as no click.
EM_JS(int, PageBoxTake, (), { return window.kladivo ? window.kladivo.takeBoxClick() : 0; });
EM_JS(int, PageRecordTake, (), { return window.kladivo ? window.kladivo.takeRecordClick() : 0; });
EM_JS(void, PageRecording, (int on), { if (window.kladivo) window.kladivo.showRecording(!!on); });
// slice copies the bytes, so the page's array stays valid after the caller's string is freed; a
// subarray would still point into the heap.
EM_JS(void, PageDownload, (const char* name, const char* data, int size), {
  if (window.kladivo) window.kladivo.download(UTF8ToString(name), HEAPU8.slice(data, data + size));
});
EM_JS(void, PageShown, (), { if (window.kladivo) window.kladivo.ready(); });
EM_JS(void, PageFigures, (const char* json), { if (window.kladivo) window.kladivo.setFigures(UTF8ToString(json)); });
// clang-format on

}  // namespace

// The five ints are filled before the call returns, and their order must match the order of
// PageRoom's fields.
PageRoom PageRoomNow() {
  int r[5] = {};
  PageRoomInto(r);
  return PageRoom{r[0], r[1], r[2], r[3], r[4]};
}
// The caller's parts must hold at least 4 * count ints, as nothing here checks the length.
void PutOnCanvas(const uint8_t* rgba, int width, int height, const int32_t* parts, int count) {
  PagePut(rgba, width, height, parts, count);
}
void ShowHandPointer(bool hand) { PageHand(hand ? 1 : 0); }
void TogglePageFullscreen() { PageFullscreen(); }
void ShowPageBox(const std::string& title, const std::string& message) { PageBox(title.c_str(), message.c_str()); }
void PressPageBox(bool pressed) { PageBoxPressed(pressed ? 1 : 0); }
void HidePageBox() { PageBoxHide(); }
bool PageBoxClicked() { return PageBoxTake() != 0; }
bool RecordClicked() { return PageRecordTake() != 0; }
void ShowRecording(bool recording) { PageRecording(recording ? 1 : 0); }
// The bytes go with their size, so zero bytes inside them survive; the name ends at its first zero
// byte.
void OfferDownload(const std::string& name, const std::string& bytes) {
  PageDownload(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}
void PageReady() { PageShown(); }
// The c_str() pointer need only last for the call, since UTF8ToString makes a JavaScript string of
// it first.
void PublishFigures(const std::string& json) { PageFigures(json.c_str()); }

}  // namespace kl
