/*
 * Checks the generated models by measuring their meshes: ground contact, height, vertex colours
 * and wheel positions. Nothing is read from disk and no state is shared, so the tests run in any
 * order. The ramp test also ties the drawn stripes to the band picture and to the two-part ramp,
 * which have to agree with one another.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "art.h"

namespace sl {
namespace {

TEST(Art, EveryModelIsBuiltAndStandsOnTheGround) {
  const std::pair<const char*, MeshData> models[] = {
      {"vehicle", art::vehicle({})},
      {"ramp", art::stripedRamp({8, 6, 20})},
      {"megaRamp", art::megaRamp({8, 6, 20})},
      {"coin", art::coin(4)},
      {"nitro", art::nitroBottle(6)},
      {"checkpoint", art::checkpoint(8, 6)},
      {"finish", art::finishGate(8, 6)},
      {"cityBlock", art::cityBlock({8, 6, 20}, 3)},
      {"enemy", art::enemy(8)},
      {"finale", art::finaleSetPiece(8)},
  };
  for (const auto& [name, m] : models) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(m.empty());
    EXPECT_NEAR(m.bounds().min.y, 0, 0.05f);
    EXPECT_GT(m.bounds().max.y, 0.5f);
  }
}

TEST(Art, VehiclesOfEveryKindHaveTheirColourAndWheels) {
  std::set<std::tuple<float, float, float>> colours;
  for (int i = 0; i < 8; ++i) {
    Color c = art::vehicleColor(i);
    colours.insert({c.r, c.g, c.b});
  }
  EXPECT_EQ(colours.size(), 8u) << "eight distinct vehicle colours";
  for (int k = 0; k < 5; ++k) {
    art::VehicleStyle st;
    st.kind = static_cast<art::VehicleKind>(k);
    // No shared art colour equals this green, so an exact match proves that body panels take the
    // style's colour unchanged. The lightened roof colour would not match.
    st.body = {0.1f, 0.9f, 0.2f, 1};
    art::WheelLayout w = art::wheelLayout(st.kind);
    EXPECT_GE(w.centres.size(), 2u);
    MeshData m = art::vehicle(st);
    bool hasBody = false;
    for (const auto& v : m.vertices) hasBody |= v.color == st.body;
    EXPECT_TRUE(hasBody) << "kind " << k;
    // A centre as high as the wheel's radius puts the tyre's lowest point at y = 0.
    for (Vec3 c : w.centres) EXPECT_NEAR(c.y, w.radius, 1e-4f) << "wheels touch the ground";
  }
}

TEST(Art, RampSlopesAreStripedYellowAndBlack) {
  auto isYellow = [](Color c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.2f; };
  auto isBlack = [](Color c) { return c.r < 0.1f && c.g < 0.1f; };
  // The slope is sqrt(2*2 + 10*10), about 10.2 long, so a stripe of 1 gives ten bands, five of
  // each colour. The dark grey wedge below counts as neither.
  MeshData r = art::stripedRamp({4, 2, 10}, 1.0f);
  int yellow = 0, black = 0;
  for (const auto& v : r.vertices) {
    yellow += isYellow(v.color);
    black += isBlack(v.color);
  }
  EXPECT_GT(yellow, 8);
  EXPECT_GT(black, 8);
  // The freely sized ramp's picture: yellow over the first half of v, black over the second.
  Image bands = art::rampBands(64);
  auto colour = [&](int y) {
    Pixel p = bands.pixel(0, y);
    return Color{p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1};
  };
  EXPECT_TRUE(isYellow(colour(0)) && isYellow(colour(31)));
  EXPECT_TRUE(isBlack(colour(32)) && isBlack(colour(63)));
  // The frame and slope together close the unit wedge: bottom at 0, top at 1.
  MeshData frame = art::rampFrame(art::rampFrameColor()), slope = art::rampSlope();
  EXPECT_FLOAT_EQ(frame.bounds().max.y, 1);
  EXPECT_FLOAT_EQ(slope.bounds().size().z, 1);
  for (const auto& v : slope.vertices) EXPECT_NEAR(v.uv.y, v.position.y, 1e-6f) << "v runs up the slope";
}

}  // namespace
}  // namespace sl
