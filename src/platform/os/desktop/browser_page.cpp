// The desktop game runs in no web page: the page's services do nothing here.
#include "platform/os/browser_page.h"

namespace kl {

PageRoom PageRoomNow() { return {}; }
void PutOnCanvas(const uint8_t*, int, int, const int32_t*, int) {}
void ShowHandPointer(bool) {}
void TogglePageFullscreen() {}
void ShowPageBox(const std::string&, const std::string&) {}
void PressPageBox(bool) {}
void HidePageBox() {}
bool PageBoxClicked() { return false; }
bool RecordClicked() { return false; }
void ShowRecording(bool) {}
void OfferDownload(const std::string&, const std::string&) {}
void PageReady() {}
void PublishFigures(const std::string&) {}

}  // namespace kl
