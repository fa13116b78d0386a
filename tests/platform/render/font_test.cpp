/*
 * Checks font measuring, loading, UTF-8 decoding and glyph layout, mostly through relations that
 * must hold between results rather than stored pixel sizes. The fixture borrows the shared regular
 * face as a raw pointer and does not delete it. Tests compare that pointer with the bold face and
 * with the scene's default font.
 */
#include <gtest/gtest.h>

#include "platform/render/font.h"

namespace sl {
namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Fonts::regular();
    ASSERT_NE(font, nullptr) << "DejaVu Sans is missing";
  }
  const Font* font = nullptr;
};

TEST_F(FontTest, MetricsScaleWithSize) {
  const std::u32string s = U"Level 12";
  const float w24 = font->lineWidth(s, 24), w48 = font->lineWidth(s, 48);
  EXPECT_GT(w24, 0);
  EXPECT_NEAR(w48, 2 * w24, 1e-3f);
  EXPECT_NEAR(font->lineHeight(48), 2 * font->lineHeight(24), 1e-3f);
  EXPECT_GT(font->ascent(24), 0);
  // Descent is a signed offset from the baseline, so it is negative where ascent is positive.
  EXPECT_LT(font->descent(24), 0);
  // "W" is wider than "i" in a proportional face.
  EXPECT_GT(font->advance(U'W', 24), font->advance(U'i', 24));
  // Kerning between neighbours is part of a line's width, so the sum of the advances alone is not
  // enough.
  EXPECT_NEAR(font->lineWidth(U"ab", 30),
              font->advance(U'a', 30) + font->advance(U'b', 30) + font->kerning(U'a', U'b', 30), 1e-4f);
}

TEST_F(FontTest, BoldFaceIsADifferentFont) {
  const Font* bold = Fonts::bold();
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(bold, font);
  EXPECT_GT(bold->lineWidth(U"Play", 40), font->lineWidth(U"Play", 40));
}

TEST(FontLoad, MissingOrBadFileGivesError) {
  std::string err;
  EXPECT_EQ(Font::load("/nonexistent/font.ttf", &err), nullptr);
  EXPECT_NE(err.find("cannot open"), std::string::npos);
  err.clear();
  // This is a text file, not a font; some message is required, but its wording is left open.
  EXPECT_EQ(Font::load("/etc/hostname", &err), nullptr);
  EXPECT_FALSE(err.empty());
}

TEST(Utf8, DecodesAndReplacesMalformed) {
  struct Case { std::string in; std::u32string out; } cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFFz", U"a\uFFFDz"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},  // overlong form
      {"\xE2\x82", U"\uFFFD\uFFFD"},  // cut short
  };
  // Malformed bytes are replaced one by one: C0 AF gives two U+FFFD, and so does the unfinished E2
  // 82.
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

TEST_F(FontTest, TheSceneAndTheUiShareOneFace) {
  FontPtr scene = Font::defaultFont();
  EXPECT_EQ(scene.get(), font);
  EXPECT_EQ(Fonts::shared(true).get(), Fonts::bold());
}

TEST_F(FontTest, LayoutAdvancesThePenAndBreaksLines) {
  Vec2 one, two;
  const auto quads = font->layout("Go", &one);
  ASSERT_EQ(quads.size(), 2u);
  // Layout takes no size, so its width is compared with a line measured at kBakePixels.
  EXPECT_NEAR(one.x, font->lineWidth(U"Go", Font::kBakePixels), 1e-3f);
  EXPECT_LT(quads[0].p1.x, quads[1].p1.x);
  EXPECT_LT(quads[0].p0.y, 0) << "glyph tops are above the baseline";
  font->layout("Go\nGo", &two);
  EXPECT_NEAR(two.x, one.x, 1e-3f);
  EXPECT_NEAR(two.y, 2 * one.y, 1e-3f);
  // Blanks and line breaks move the pen but produce no quads.
  EXPECT_TRUE(font->layout(" \n ").empty());
}

}  // namespace
}  // namespace sl
