// Which scale the scene is shown at: the flag, the desktop's wish (Wayland's output scale, or on
// X11 GDK_SCALE and Xft.dpi, on Windows the monitor's dots per inch), and the screen's room.
#include "platform/common/scale_choice.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

// The game's window: a 1201 x 581 client area in a 1217 x 620 frame.
constexpr WindowShape kGame{1201, 581, 16, 39};

// Each row goes through ChooseScale with the same window, so the size limits follow from kGame:
// the client area grows with the scale, the frame around it does not. Scale 2 needs 2 * 1201 + 16
// = 2418 by 2 * 581 + 39 = 1201 pixels, and scale 3 needs 3619 by 1782. That is why 3000 x 1600
// holds 2 but not 3. A change to kGame moves these limits and with them many expected values.
TEST(ScaleChoice, FlagDesktopAndScreenDecideTogether) {
  const struct {
    const char* what;
    // Filled by position: the flag, Wayland's output scale, the X11 resource text, GDK_SCALE, the
    // screen's width and height, then the monitor's dots per inch, which most rows leave out. A 0
    // for a number means it is not known, so a 0 x 0 screen sets no limit.
    ScaleAsked asked;
    // The scale after rounding and limiting. Dots per inch count against 96: 144 / 96 = 1.5 gives
    // 1, while 168 / 96 = 1.75 gives 2.
    int scale;
    // Stopping at 4 is no lowering by itself: 9600 dpi on 8000 x 4000 gives 4 and no note.
    bool lowered;  // a note says the scale asked for did not fit
  } cases[] = {
      {"nothing said", {}, 1, false},
      {"nothing said, a large screen", {0, 0, "", "", 3840, 2160}, 1, false},
      {"the flag", {2, 0, "", "", 3000, 1600}, 2, false},
      {"the flag over the desktop", {1, 0, "Xft.dpi:\t192\n", "3", 3000, 1600}, 1, false},
      {"the flag, too large for the screen", {3, 0, "", "", 3000, 1600}, 2, true},
      {"the flag 4 on a 4K screen", {4, 0, "", "", 5120, 2880}, 4, false},
      {"Xft.dpi 192 is 2", {0, 0, "Xft.dpi:\t192\n", "", 3000, 1600}, 2, false},
      {"Xft.dpi among other resources",
       {0, 0, "*customization:\t-color\nXft.dpi: 192\nXft.hinting: 1\n", "", 3000, 1600},
       2,
       false},
      {"Xft.dpi 96 is 1", {0, 0, "Xft.dpi:\t96\n", "", 3000, 1600}, 1, false},
      {"Xft.dpi 144 (150 %) rounds down", {0, 0, "Xft.dpi:\t144\n", "", 3000, 1600}, 1, false},
      {"Xft.dpi 168 rounds up", {0, 0, "Xft.dpi:\t168\n", "", 3000, 1600}, 2, false},
      {"Xft.dpi 288 is 3", {0, 0, "Xft.dpi: 288\n", "", 3840, 2160}, 3, false},
      {"Xft.dpi as a decimal", {0, 0, "Xft.dpi: 192.0\n", "", 3000, 1600}, 2, false},
      {"Xft.dpi huge stops at 4", {0, 0, "Xft.dpi: 9600\n", "", 8000, 4000}, 4, false},
      {"Xft.dpi 192 on a 1920 x 1080 screen", {0, 0, "Xft.dpi:\t192\n", "", 1920, 1080}, 1, true},
      {"Xft.dpi not a number", {0, 0, "Xft.dpi: big\n", "", 3000, 1600}, 1, false},
      {"Xft.dpi negative", {0, 0, "Xft.dpi: -192\n", "", 3000, 1600}, 1, false},
      {"another resource's dpi", {0, 0, "Xft.dpix: 192\nfoo.Xft.dpi: 192\n", "", 3000, 1600}, 1, false},
      {"the last Xft.dpi wins", {0, 0, "Xft.dpi: 192\nXft.dpi: 96\n", "", 3000, 1600}, 1, false},
      {"GDK_SCALE over Xft.dpi", {0, 0, "Xft.dpi: 96\n", "2", 3000, 1600}, 2, false},
      {"GDK_SCALE not a number: Xft.dpi", {0, 0, "Xft.dpi: 192\n", "2x", 3000, 1600}, 2, false},
      {"GDK_SCALE 0: Xft.dpi", {0, 0, "Xft.dpi: 96\n", "0", 3000, 1600}, 1, false},
      {"GDK_SCALE 9 stops at 4, then the screen", {0, 0, "", "9", 3000, 1600}, 2, true},
      {"Wayland's output scale", {0, 2, "", "", 3000, 1600}, 2, false},
      {"Wayland: GDK_SCALE and Xft.dpi are X11's", {0, 1, "Xft.dpi: 192\n", "2", 3000, 1600}, 1, false},
      {"a screen of unknown size", {3, 0, "", "", 0, 0}, 3, false},
      {"a screen too small even for 1", {2, 0, "", "", 800, 600}, 1, true},
      {"2560 x 1440 has room for 2", {0, 0, "Xft.dpi: 192\n", "", 2560, 1440}, 2, false},
      {"2 needs the frame's room too", {2, 0, "", "", 2402, 1162}, 1, true},
      {"exactly room for 2 with its frame", {2, 0, "", "", 2418, 1201}, 2, false},
      {"the monitor's 192 dpi is 2", {0, 0, "", "", 3000, 1600, 192}, 2, false},
      {"the monitor's 144 dpi (150 %) rounds down", {0, 0, "", "", 3000, 1600, 144}, 1, false},
      {"the monitor's 288 dpi is 3", {0, 0, "", "", 3840, 2160, 288}, 3, false},
      {"the flag over the monitor's dpi", {1, 0, "", "", 3000, 1600, 192}, 1, false},
      {"the monitor's 192 dpi on a 1920 x 1080 screen", {0, 0, "", "", 1920, 1080, 192}, 1, true},
      {"the monitor's dpi unknown", {0, 0, "", "", 3000, 1600, 0}, 1, false},
  };
  for (const auto& c : cases) {
    const ScaleChoice got = ChooseScale(c.asked, kGame);
    EXPECT_EQ(got.scale, c.scale) << c.what;
    EXPECT_EQ(!got.note.empty(), c.lowered) << c.what << ": " << got.note;
  }
}

// Scale 3 would need 3619 pixels of width where the screen has 3000, so the choice falls to 2. The
// text is compared whole, so any rewording of the note must be made here too.
TEST(ScaleChoice, TheNoteNamesWhatWasAskedAndWhatIsShown) {
  const ScaleChoice got = ChooseScale({3, 0, "", "", 3000, 1600}, kGame);
  EXPECT_EQ(got.note, "the scene at scale 3 does not fit the screen (3000 x 1600); it is shown at scale 2");
}

TEST(ScaleChoice, AnEnlargedWindowIsMovedBackOnlyAsFarAsItMust) {
  const struct {
    // The place is the wanted start unless the window would then pass the far edge, origin +
    // extent. In the last row 268 + 2418 = 2686 passes 100 + 2560 = 2660, so it starts at 2660 -
    // 2418 = 242.
    int wanted, size, origin, extent, place;
  } cases[] = {
      {268, 2418, 0, 3000, 268},  // fits where the designed window starts
      {268, 2418, 0, 2560, 142},  // moved back to the screen's right edge
      {268, 3000, 0, 2560, 0},    // larger than the screen: from its edge
      {268, 2418, 100, 2560, 242},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceWithin(c.wanted, c.size, c.origin, c.extent), c.place) << c.wanted;
}

}  // namespace
}  // namespace kl
