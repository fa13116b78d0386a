#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace sl {
namespace {

// Screen points are worked out from a projection kept between calls: after
// the camera (or its parent) moves, or a setting changes, they must be what
// a camera placed afresh with the same pose and settings gives.
TEST(Camera, ScreenPointsFollowEveryMoveAndSettingOfTheCamera) {
  Engine engine;
  Object* rig = engine.createObject("Rig");
  Object* eye = engine.createObject("Eye", rig);
  Camera* cam = eye->addComponent<Camera>();
  eye->transform().setLocalPosition({0, 2, -6});
  const Vec3 points[] = {{0, 0, 0}, {3, 1, 4}, {-2, 5, 10}};

  auto expectFresh = [&](const char* after) {
    Object* copy = engine.createObject("Copy");
    copy->transform().setPosition(eye->transform().position());
    copy->transform().setRotation(eye->transform().rotation());
    Camera* fresh = copy->addComponent<Camera>();
    fresh->fieldOfView = cam->fieldOfView;
    fresh->nearClip = cam->nearClip;
    fresh->farClip = cam->farClip;
    fresh->viewportPosition = cam->viewportPosition;
    fresh->viewportSize = cam->viewportSize;
    for (Vec3 p : points) {
      const Vec3 a = cam->worldToScreen(p), b = fresh->worldToScreen(p);
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << after;
    }
    engine.destroy(copy);
  };
  expectFresh("first");
  expectFresh("again");
  rig->transform().setPosition({4, 0, 0});
  expectFresh("the parent moved");
  rig->transform().setEulerAngles({0, 30, 0});
  expectFresh("the parent turned");
  eye->transform().setLocalEulerAngles({10, 0, 0});
  expectFresh("the camera turned");
  cam->fieldOfView = 40;
  expectFresh("narrower view");
  cam->nearClip = 1;
  cam->farClip = 50;
  expectFresh("other clip planes");
  cam->viewportSize = {0.5f, 1};
  expectFresh("half the screen");
}

}  // namespace
}  // namespace sl
