// Wrapping the error box's message: lines fit, nothing is lost, UTF-8 characters stay whole.
#include <gtest/gtest.h>

#include "platform/sdl/text_wrap.h"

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

}  // namespace
}  // namespace kl
