// The page around the game in a browser: its room and density, fullscreen, the error box drawn
// on the page, the Record control, a file handed to the player as a download, and the figures a
// test or the benchmark reads. Where the game runs in no page each is a no-op.
#pragma once

#include <cstdint>
#include <string>

namespace kl {

// The canvas the scene is drawn on, as the page has sized it to the room it gives the game: in
// the screen's own pixels (so that the scene stays crisp at any density), and in CSS pixels, the
// pointer's units; `sized` counts the times the page has sized it (each time its pixels were
// cleared).
struct PageRoom {
  int pixelWidth = 0, pixelHeight = 0;
  int unitWidth = 0, unitHeight = 0;
  int sized = 0;
  bool operator==(const PageRoom&) const = default;
};
PageRoom PageRoomNow();
// Copies the parts [x0, y0, x1, y1] (four numbers a part) of `rgba` (the canvas's size, four bytes
// a pixel, red first) onto the canvas.
void PutOnCanvas(const uint8_t* rgba, int width, int height, const int32_t* parts, int count);
// The pointer's shape over the canvas: the hand, or the arrow.
void ShowHandPointer(bool hand);

// Fullscreen of the page's stage (the scene and its grey), or back; a player's key or click
// must have come first (the browser asks for one).
void TogglePageFullscreen();

// The error box on the page, over the scene; its OK button's click is told by PageBoxClicked.
void ShowPageBox(const std::string& title, const std::string& message);
// The OK button drawn pressed (Space held) or not.
void PressPageBox(bool pressed);
void HidePageBox();
// True once after the player clicked the box's OK button.
bool PageBoxClicked();

// The Record control: true once after each click on it; its caption says whether it records.
bool RecordClicked();
void ShowRecording(bool recording);
// Hands `bytes` to the player as the file `name` (the browser's download).
void OfferDownload(const std::string& name, const std::string& bytes);

// The loading message is taken away: the game shows.
void PageReady();
// What the page's figures read (window.kladivo.figures()), as JSON.
void PublishFigures(const std::string& json);

}  // namespace kl
