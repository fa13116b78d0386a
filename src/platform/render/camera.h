#pragma once
// A camera on its object: looks along the object's forward (+z). Every
// enabled camera on an active object draws, in order of depth (lowest
// first); a later camera draws over the earlier ones.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/renderer.h"

namespace sl {

class Camera : public Component {
 public:
  float depth = 0;
  float fieldOfView = 60;   // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  int clearMode = 0;        // 0 sky, 1 colour, 2 depth only, 3 nothing
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  Vec2 viewportPosition{0, 0};  // 0..1 from the bottom-left corner
  Vec2 viewportSize{1, 1};
  // Also draws the level-editing markers (placement spheres and the like)
  // that the game itself never shows.
  bool debugView = false;
  // A passing displacement of the drawn view (a shake): moved by this much
  // along the camera's own axes and turned by these Euler angles (degrees).
  // The transform stays where it is, so whatever moves the camera is not
  // disturbed by it.
  Vec3 shakeOffset{};
  Vec3 shakeTurn{};

  // The enabled camera of the object tagged "MainCamera", else nullptr.
  static Camera* main();

  CameraView view() const;
  // Screen points are pixels from the top-left corner of the framebuffer
  // (the screen size is the render system's, or 1280 x 720 without one);
  // z is the distance along the camera's forward.
  Vec3 worldToScreen(Vec3 world) const;
  Vec3 screenToWorld(Vec3 screen) const;
  float fov() const { return fieldOfView; }
  void setFov(float f) { fieldOfView = f; }

  static void describe(TypeBuilder<Camera>& t);

 private:
  // The projection times the view as worldToScreen last made it, and what
  // it was made from: labels placed on the screen ask many times a frame.
  struct Projection {
    unsigned long long version = 0;  // the transform's version() + 1 (0: none)
    float fov = 0, nearClip = 0, farClip = 0, width = 0, height = 0;
    Vec3 position{};
    Vec3 forward{};
    Mat4 viewProjection;
  };
  mutable Projection projection_;
};

}  // namespace sl
