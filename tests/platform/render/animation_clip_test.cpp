#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/animation_clip.h"

namespace sl {
namespace {

// A clip sets the channels it names and leaves every other one as it was:
// a clip that only moves or scales leaves the rotation exactly as it is;
// a clip that turns one axis keeps the angles of the other two.
TEST(AnimationClip, SetsTheChannelsItNamesAndLeavesTheRestAsTheyWere) {
  Engine engine;
  Object* o = engine.createObject("Animated");
  const Vec3 pos{1, 2, 3}, scl{1, 2, 1};
  const Quat rot = Quat::euler(20, 40, 60);
  auto curve = [](float v) { return KeyframeCurve{{0, v, 0, 0}, {1, v, 0, 0}}; };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, float>> channels;
    Vec3 pos;
    std::optional<Vec3> euler;  // nullopt: the rotation must stay exactly as it was
    Vec3 scale;
  };
  const Vec3 e = rot.eulerAngles();
  const Case cases[] = {
      {"moves", {{"position.x", 7}, {"position.z", -1}}, {7, 2, -1}, std::nullopt, scl},
      {"scales", {{"scale.y", 5}}, pos, std::nullopt, {1, 5, 1}},
      {"turns one axis", {{"euler.y", 90}}, pos, Vec3{e.x, 90, e.z}, scl},
      {"turns and scales", {{"euler.x", 10}, {"euler.z", 0}, {"scale.z", 3}}, pos, Vec3{10, e.y, 0}, {1, 2, 3}},
      {"unknown names", {{"rotation.y", 5}, {"position.w", 5}, {"position", 5}, {".x", 5}, {"euler.y.z", 5},
                         {"scale.", 5}}, pos, std::nullopt, scl},
  };
  for (const Case& c : cases) {
    o->transform().setLocalPosition(pos);
    o->transform().setLocalRotation(rot);
    o->transform().setLocalScale(scl);
    const Quat before = o->transform().localRotation();
    AnimationClip clip;
    for (const auto& [name, v] : c.channels) clip.curves.push_back({name, curve(v)});
    clip.apply(o->transform(), 0.5f);
    const Vec3 p = o->transform().localPosition(), s = o->transform().localScale();
    EXPECT_TRUE(p == c.pos) << c.name;
    EXPECT_TRUE(s == c.scale) << c.name;
    if (!c.euler) {
      EXPECT_TRUE(o->transform().localRotation() == before) << c.name;
    } else {
      const Quat want = Quat::euler(*c.euler);
      EXPECT_LT(angleBetween(o->transform().localRotation(), want), 0.01f) << c.name;
    }
  }
  EXPECT_TRUE(AnimationClip::validChannel("euler.z"));
  EXPECT_FALSE(AnimationClip::validChannel("euler.w"));
  EXPECT_FALSE(AnimationClip::validChannel("position"));
}

}  // namespace
}  // namespace sl
