// The text's font is found at its known place or through fontconfig, with a sans-serif stand-in
// when the family is missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/sdl_text.h"

namespace kl {
namespace {

TEST(FontChoice, DejaVuSansIsFoundWhereTheSystemKeepsIt) {
  const FontChoice c = FindFont(kFontFamily);
  EXPECT_TRUE(c.note.empty()) << c.note;
  EXPECT_EQ(std::filesystem::path(c.file).filename(), "DejaVuSans.ttf") << c.file;
  EXPECT_TRUE(std::filesystem::exists(c.file)) << c.file;
}

// The known place is a short cut only: it must name the very file fontconfig would choose.
TEST(FontChoice, TheFileFoundWithoutFontconfigIsTheOneFontconfigChooses) {
  const FontChoice asked = AskFontconfig(kFontFamily);
  EXPECT_TRUE(asked.note.empty()) << asked.note;
  EXPECT_EQ(std::filesystem::canonical(FindFont(kFontFamily).file), std::filesystem::canonical(asked.file));
}

TEST(FontChoice, AMissingFamilyGetsAnInstalledSansSerifAndANoteNamingBoth) {
  const FontChoice c = FindFont("Kladivo No Such Family");
  ASSERT_FALSE(c.file.empty());
  EXPECT_TRUE(std::filesystem::exists(c.file)) << c.file;
  EXPECT_NE(c.note.find("Kladivo No Such Family is not installed"), std::string::npos) << c.note;
  EXPECT_NE(c.note.find(c.file), std::string::npos) << c.note;
}

}  // namespace
}  // namespace kl
