// Wrapping the error box's message: lines fit, nothing is lost, UTF-8 characters stay whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "platform/common/text_wrap.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_text.h"

namespace kl {
namespace {

// Ten pixels per character (a UTF-8 sequence counts once).
int Measure(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n * 10;
}

TEST(WrapText, BreaksAsExpected) {
  const struct {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Integer overflow.", 400, {"Integer overflow."}},
      {"Range check error.", 100, {"Range", "check", "error."}},
      {"ab cd ef", 50, {"ab cd", "ef"}},
      {"Cannot open file \"/a/b/map.jpg\".", 100, {"Cannot", "open file", "\"/a/b/map.", "jpg\"."}},
      {"one\ntwo three", 400, {"one", "two three"}},
      {"", 100, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width, Measure), c.lines) << c.text;
}

TEST(WrapText, NeverSplitsACharacter) {
  const std::string text = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // five e-acute
  const auto lines = WrapText(text, 20, Measure);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(lines[2], "\xC3\xA9");
}

TEST(WrapText, AWidthNarrowerThanOneCharacterStillMovesOn) {
  const auto lines = WrapText("abc", 5, Measure);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

// The box's messages at the box's own width and font come out of our wrapping pixel for pixel as
// SDL_ttf's own wrapped rendering draws them. (The box keeps its own wrapping all the same:
// SDL_ttf 2.20 gives only a picture as wide as the whole wrap width, so the box could not be
// sized to its text, and in corners the game's messages never reach, such as leading spaces, a
// trailing newline or lines a few characters wide, the two break differently.)
SDL_Surface* OnWhite(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFFFFFFFF);
  return s;
}

void BlendAt(SDL_Surface* text, SDL_Surface* onto, int y) {
  if (!text) return;
  SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
  SDL_Rect at{0, y, 0, 0};
  SDL_BlitSurface(text, nullptr, onto, &at);
  SDL_FreeSurface(text);
}

TEST(WrapText, TheBoxsMessagesBreakWhereSdlTtfBreaksThem) {
  const TtfFont font(SdlMessageBoxes::kTextPointSize);
  ASSERT_TRUE(font.ok());
  const int width = SdlMessageBoxes::kMaxTextWidth, lineH = font.LineHeight();
  const std::string messages[] = {
      "Bitmap image is not valid",
      "JPEG error #54",
      "Cannot open file \"/usr/share/kladivo/pozadie1.jpg\". No such file or directory",
      "Cannot open file \"/usr/share/kladivo/Game Sound Effects/Forest/Grizzly-Bear-death.mp3\". Permission denied",
      "The sound file \"Game Sound Effects/Dungeon/netopier-death.mp3\" is not MP3 data",
      "The sound file \"Game Sound Effects/Forest/Grizzly-Bear-death.mp3\" is damaged",
      "Cannot open file \"/home/hrac/hry/kladivo/velmi/dlha/cesta/bez/medzier/ktora/sa/do/jedneho/riadku/"
      "okna/nezmesti/pozadie1.jpg\". No such file or directory",
      "Žltá guľa ťažko škrípe: ďaleký úsvit, ôsmy diel, ľadový čaj v džbáne nad riekou Váh a Hron",
      "first line\nsecond line\n\nafter an empty one",
  };
  const SDL_Color black{0, 0, 0, 255};
  for (const std::string& m : messages) {
    const auto lines = WrapText(m, width, [&](const std::string& t) { return font.Width(t); });
    const int h = lineH * static_cast<int>(lines.size() + 1);
    SDL_Surface* ours = OnWhite(width, h);
    SDL_Surface* theirs = OnWhite(width, h);
    for (size_t i = 0; i < lines.size(); ++i) {
      BlendAt(font.RenderSurface(lines[i], 0xFF000000), ours, lineH * static_cast<int>(i));
    }
    BlendAt(TTF_RenderUTF8_Blended_Wrapped(font.get(), m.c_str(), black, width), theirs, 0);
    int differ = 0;
    for (int y = 0; y < h; ++y) {
      const auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(ours->pixels) + y * ours->pitch);
      const auto* b =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(theirs->pixels) + y * theirs->pitch);
      differ += static_cast<int>(std::mismatch(a, a + width, b).first != a + width);
    }
    EXPECT_EQ(differ, 0) << "rows differ for: " << m;
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
  }
}

}  // namespace
}  // namespace kl
