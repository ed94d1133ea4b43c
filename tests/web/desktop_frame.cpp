// kladivo-frame SCRIPT|SESSION SCALE OUT.ppm: plays a replay script or a recorded session on the
// game with no window (the game's files in the working folder), then writes the frame the desktop
// game composes at that moment, as its window does (Game::Paint at SCALE, the label in SDL_ttf's
// type), as a binary PPM. The browser's test compares the page's canvas with it pixel for pixel.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/game.h"
#include "platform/sdl/sdl_text.h"
#include "session/script_runner.h"
#include "toolkit/error_report.h"
#include "toolkit/file_source.h"

namespace {

class SilentAudio : public kl::AudioOutput {
 public:
  void Open(int, const std::string&) override {}
  void Close(int) override {}
  void Play(int) override {}
};

// The designed window's client area: the frame the game composes.
constexpr int kClientWidth = 1201, kClientHeight = 581;

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 4 ? std::atoi(argv[2]) : 0;
  if (argc != 4 || scale < 1 || scale > 8) {
    std::cerr << "usage: kladivo-frame SCRIPT|SESSION SCALE OUT.ppm\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "kladivo-frame: cannot read " << argv[1] << "\n";
    return 2;
  }
  TTF_Init();
  int status = 0;
  {
    SilentAudio audio;
    kl::TtfText text;
    const kl::DiskFiles files;
    kl::ErrorReporter reporter(kl::BoxTitle("kladivo"), nullptr, &std::cerr);
    kl::Game game(audio, files, reporter, &text);
    kl::ScriptRunner runner(game, in);
    const bool session = runner.IsSession();
    // A script's boxes count as closed at once; a session's stay open until its box-closed lines.
    if (!session) reporter.onReport = [&](const std::string&, int64_t now) { reporter.BoxClosed(now); };
    game.Create();
    const kl::ScriptRunner::Outcome outcome = runner.Run();
    if (outcome == kl::ScriptRunner::Outcome::BadLine || outcome == kl::ScriptRunner::Outcome::OutOfStep) {
      std::cerr << "kladivo-frame: " << runner.message() << "\n";
      status = 1;
    }
    kl::Framebuffer fb;
    fb.Resize(kClientWidth * scale, kClientHeight * scale);
    game.Paint(fb, kl::Whole(fb), scale);
    std::ofstream out(argv[3], std::ios::binary);
    out << "P6\n" << fb.width << " " << fb.height << "\n255\n";
    for (const uint32_t p : fb.px) {
      const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
      out.write(rgb, 3);
    }
    if (!out) {
      std::cerr << "kladivo-frame: cannot write " << argv[3] << "\n";
      status = 2;
    }
  }
  TTF_Quit();
  return status;
}
