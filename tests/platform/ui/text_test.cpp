/*
 * Checks line breaking, text layout and alignment names against the regular font, without drawing
 * anything. Expected widths are measured with the font itself, so the wrapping tests do not depend
 * on exact glyph sizes. Layout is judged by the glyph quads it returns, in canvas units with y up.
 */
#include <gtest/gtest.h>

#include "platform/render/font.h"
#include "platform/ui/text_layout.h"

namespace sl::ui {
namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Fonts::regular();
    ASSERT_NE(font, nullptr) << "DejaVu Sans is missing";
  }
  const Font* font = nullptr;
};

TEST_F(TextTest, WrapsAtSpacesToFitWidth) {
  const std::u32string s = U"Watch a video to get coins";
  // One unit wider than the first three words, so " to" no longer fits. The space at the break
  // belongs to neither line.
  const float maxW = font->lineWidth(U"Watch a video", 24) + 1;
  const auto lines = breakLines(*font, s, 24, true, maxW);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], U"Watch a video");
  EXPECT_EQ(lines[1], U"to get coins");
  for (const auto& l : lines) EXPECT_LE(font->lineWidth(l, 24), maxW);
  // With wrapping off the width is ignored. In the next check the final newline opens a third,
  // empty line.
  EXPECT_EQ(breakLines(*font, s, 24, false, maxW).size(), 1u);
  EXPECT_EQ(breakLines(*font, U"one\ntwo\n", 24, true, 1000).size(), 3u);
}

TEST_F(TextTest, LongWordIsBrokenByCharacters) {
  // Room for four letters and a little slack, but not a fifth, so ten letters split 4 + 4 + 2.
  const float maxW = font->lineWidth(U"MMMM", 24) + 0.5f;
  const auto lines = breakLines(*font, U"MMMMMMMMMM", 24, true, maxW);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], U"MMMM");
  EXPECT_EQ(lines[2], U"MM");
}

TEST_F(TextTest, AlignmentPlacesTextInBox) {
  const Rect box{100, 100, 600, 200};
  TextStyle style;
  style.size = 40;
  struct Case { TextAlign align; float left; float top; } cases[] = {
      {TextAlign::UpperLeft, 100, 300},
      {TextAlign::MiddleCenter, -1, -1},
      {TextAlign::LowerRight, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(textAlignName(c.align));
    style.align = c.align;
    const TextLayout t = layoutText(*font, "Coins", box, style);
    ASSERT_EQ(t.quads.size(), 5u);
    // Gathers the bounds of all five glyph quads; the box itself spans x 100..700 and y 100..300.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& q : t.quads) {
      minX = std::min(minX, q.rect.x);
      maxX = std::max(maxX, q.rect.xMax());
      minY = std::min(minY, q.rect.y);
      maxY = std::max(maxY, q.rect.yMax());
    }
    EXPECT_GE(minX, box.x - 4);
    EXPECT_LE(maxX, box.xMax() + 4);
    EXPECT_GE(minY, box.y - 4);
    EXPECT_LE(maxY, box.yMax() + 4);
    const float cx = (minX + maxX) / 2;
    if (c.align == TextAlign::UpperLeft) {
      EXPECT_NEAR(minX, box.x, 5);
      // The top of the ink must lie above y 285. Vertical tolerances are wider than horizontal
      // ones because a line keeps room above and below its letters.
      EXPECT_GT(maxY, box.yMax() - 15);
    } else if (c.align == TextAlign::MiddleCenter) {
      EXPECT_NEAR(cx, box.center().x, 3);
      EXPECT_NEAR((minY + maxY) / 2, box.center().y, 8);
    } else {
      EXPECT_NEAR(maxX, box.xMax(), 5);
      EXPECT_LT(minY, box.y + 15);
    }
  }
}

TEST_F(TextTest, SpacesMakeNoQuadsAndUnknownGlyphsFallBack) {
  TextStyle style;
  EXPECT_EQ(layoutText(*font, "a b", {0, 0, 500, 100}, style).quads.size(), 2u);
  EXPECT_EQ(layoutText(*font, "", {0, 0, 500, 100}, style).quads.size(), 0u);
  // A code point outside the atlas draws the '?' glyph instead of nothing.
  const Glyph& g = font->glyph(U'\U0001F600');
  EXPECT_EQ(g.ax0, font->glyph(U'?').ax0);
}

TEST(TextAlignNames, RoundTrip) {
  // Covers the enumerator values 0..8. A name that fails to parse must leave the output argument
  // as it was, which the last check shows.
  for (int i = 0; i < 9; ++i) {
    TextAlign a = TextAlign::MiddleCenter, back = TextAlign::UpperLeft;
    a = static_cast<TextAlign>(i);
    ASSERT_TRUE(parseTextAlign(textAlignName(a), back));
    EXPECT_EQ(back, a);
  }
  TextAlign keep = TextAlign::LowerLeft;
  EXPECT_FALSE(parseTextAlign("middle", keep));
  EXPECT_EQ(keep, TextAlign::LowerLeft);
}

}  // namespace
}  // namespace sl::ui
