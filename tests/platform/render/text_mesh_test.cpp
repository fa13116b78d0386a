/*
 * Builds meshes for short strings with one set of options, changing only the anchor, and judges
 * each by its bounds. Y grows upwards, so upper-left text lies right of and below the origin, and
 * lower-right text left of and above it.
 */
#include <gtest/gtest.h>

#include "platform/render/font.h"
#include "platform/render/text_mesh.h"

namespace sl {
namespace {

TEST(TextMesh, AnchorsPlaceTheTextBox) {
  FontPtr font = Font::defaultFont();
  ASSERT_TRUE(font) << "DejaVu Sans is part of the install";
  TextMeshOptions o;
  o.fontSize = 10;
  o.characterSize = 0.1f;  // a line is 1 unit high
  o.anchor = TextAnchor::MiddleCenter;
  MeshData centred = buildTextMesh(*font, "Go", o);
  ASSERT_FALSE(centred.empty());
  Bounds b = centred.bounds();
  EXPECT_NEAR(b.center().x, 0, 0.1f);
  EXPECT_LT(b.size().y, 1.01f);
  o.anchor = TextAnchor::UpperLeft;
  Bounds ul = buildTextMesh(*font, "Go", o).bounds();
  EXPECT_GE(ul.min.x, -0.01f);
  EXPECT_LE(ul.max.y, 0.01f);
  o.anchor = TextAnchor::LowerRight;
  Bounds lr = buildTextMesh(*font, "Go", o).bounds();
  EXPECT_LE(lr.max.x, 0.01f);
  EXPECT_GE(lr.min.y, -0.01f);
  EXPECT_TRUE(buildTextMesh(*font, "   ", o).empty());
  // Two lines are about twice as high as one.
  o.anchor = TextAnchor::MiddleCenter;
  // The 1.5 limit is well above the 1.01 allowed for one line.
  EXPECT_GT(buildTextMesh(*font, "A\nB", o).bounds().size().y, 1.5f);
}

}  // namespace
}  // namespace sl
