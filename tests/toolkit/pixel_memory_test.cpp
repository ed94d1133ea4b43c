// Large pixel buffers get their pages at once: what they hold is exactly what assigning gives,
// whether the buffer grows past the large size, stays small, or shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/painting.h"
#include "toolkit/pixel_memory.h"

namespace kl {
namespace {

TEST(PixelMemory, AssigningGivesTheCountAndValueWhateverTheSizeBefore) {
  struct Case {
    const char* name;
    size_t before, after;
  } const cases[] = {
      {"fresh and small", 0, 100},
      {"fresh and large", 0, 1201 * 581},
      {"large, grown larger", 1000 * 500, 1217 * 620},
      {"large, shrunk", 1217 * 620, 1000 * 500},
      {"large, the same size", 1201 * 581, 1201 * 581},
      {"large, emptied", 1201 * 581, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> v(c.before, 0xFF123456u);
    AssignPixels(v, c.after, 0xFF000000u);
    ASSERT_EQ(v.size(), c.after);
    for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], 0xFF000000u) << "at " << i;
  }
}

// The pages are asked for as if written, but nothing in them may change: not at the buffer's
// unaligned ends, not in its whole pages.
TEST(PixelMemory, MakingPagesPresentKeepsWhatTheyHold) {
  std::vector<uint8_t> bytes(3 * 1024 * 1024 + 123);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  MakePagesPresent(bytes.data() + 5, bytes.size() - 10);
  MakePagesPresent(bytes.data(), bytes.size());
  MakePagesPresent(nullptr, 4096);
  for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], static_cast<uint8_t>(i * 7 + 1)) << "at " << i;
}

// A frame made larger, larger again or smaller holds nothing of the frame before.
TEST(PixelMemory, AFramebufferResizedIsOpaqueBlackEverywhere) {
  Framebuffer fb;
  for (const auto& [w, h] : {std::pair{1201, 581}, std::pair{2402, 1162}, std::pair{300, 200}}) {
    fb.Resize(w, h);
    ASSERT_EQ(fb.px.size(), static_cast<size_t>(w) * h);
    EXPECT_TRUE(std::all_of(fb.px.begin(), fb.px.end(), [](uint32_t p) { return p == 0xFF000000u; })) << w;
    std::fill(fb.px.begin(), fb.px.end(), 0xFFFFFFFFu);
  }
}

}  // namespace
}  // namespace kl
