/*
 * Checks generated models, pictures and text meshes through their geometry and vertex colours,
 * without drawing anything. Models are asked for by kind name or by style, then judged by their
 * bounds and colours. An unknown name must give an empty result rather than an error. The text
 * test changes one options object between calls, so each mesh is built with the anchor set last.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/render/art.h"
#include "platform/render/font.h"
#include "platform/render/text_mesh.h"

namespace sl {
namespace {

TEST(Art, EveryModelIsBuiltAndStandsOnTheGround) {
  const char* kinds[] = {"vehicle", "ramp", "megaRamp", "coin", "nitro", "checkpoint",
                         "finish", "cityBlock", "enemy", "finale"};
  for (const char* k : kinds) {
    SCOPED_TRACE(k);
    MeshData m = art::byKind(k, {8, 6, 20}, 3);
    ASSERT_FALSE(m.empty());
    // The lowest vertex may be at most 0.05 off the ground, so a model centred on its origin fails
    // here.
    EXPECT_NEAR(m.bounds().min.y, 0, 0.05f);
    EXPECT_GT(m.bounds().max.y, 0.5f);
  }
  EXPECT_TRUE(art::byKind("dragon", {1, 1, 1}).empty());
}

TEST(Art, VehiclesOfEveryKindHaveTheirColourAndWheels) {
  // A set drops repeats, so two indices sharing a colour would leave fewer than eight entries.
  std::set<std::tuple<float, float, float>> colours;
  for (int i = 0; i < 8; ++i) {
    Color c = art::vehicleColor(i);
    colours.insert({c.r, c.g, c.b});
  }
  EXPECT_EQ(colours.size(), 8u) << "eight distinct vehicle colours";
  for (int k = 0; k < 5; ++k) {
    art::VehicleStyle st;
    st.kind = static_cast<art::VehicleKind>(k);
    st.body = {0.1f, 0.9f, 0.2f, 1};
    art::WheelLayout w = art::wheelLayout(st.kind);
    EXPECT_GE(w.centres.size(), 2u);
    MeshData m = art::vehicle(st);
    bool hasBody = false;
    // The comparison is exact, so the body colour has to reach at least one vertex without any
    // shading mixed in.
    for (const auto& v : m.vertices) hasBody |= v.color == st.body;
    EXPECT_TRUE(hasBody) << "kind " << k;
    // A centre as high as the wheel's radius puts its lowest point at y = 0.
    for (Vec3 c : w.centres) EXPECT_NEAR(c.y, w.radius, 1e-4f) << "wheels touch the ground";
  }
}

TEST(Art, RampSlopesAreStripedYellowAndBlack) {
  MeshData r = art::stripedRamp({4, 2, 10}, 1.0f);
  int yellow = 0, black = 0;
  for (const auto& v : r.vertices) {
    // No vertex can count for both colours: yellow needs red above 0.9 and black needs it below
    // 0.1.
    if (v.color.r > 0.9f && v.color.g > 0.7f && v.color.b < 0.2f) ++yellow;
    if (v.color.r < 0.1f && v.color.g < 0.1f) ++black;
  }
  EXPECT_GT(yellow, 8);
  EXPECT_GT(black, 8);
  for (const char* name : {"checker", "grid", "road", "stripes"}) EXPECT_FALSE(art::picture(name).empty()) << name;
  EXPECT_TRUE(art::picture("nope").empty());
}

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
  // This anchor puts the text to the right of the origin and below it; the lower right anchor is
  // the reverse.
  EXPECT_GE(ul.min.x, -0.01f);
  EXPECT_LE(ul.max.y, 0.01f);
  o.anchor = TextAnchor::LowerRight;
  Bounds lr = buildTextMesh(*font, "Go", o).bounds();
  EXPECT_LE(lr.max.x, 0.01f);
  EXPECT_GE(lr.min.y, -0.01f);
  EXPECT_TRUE(buildTextMesh(*font, "   ", o).empty());
  // Two lines are about twice as high as one.
  o.anchor = TextAnchor::MiddleCenter;
  EXPECT_GT(buildTextMesh(*font, "A\nB", o).bounds().size().y, 1.5f);
}

}  // namespace
}  // namespace sl
