#pragma once
// A desktop tool for arranging physics objects with the mouse while
// testing a level: with left Alt held, the right mouse button picks up the
// object under the pointer (gravity off, rotation frozen) and carries it at
// the same distance from the camera; Alt with the "Horizontal" and
// "Vertical" axes turns it. Releasing the button drops it. The camera is
// the class-wide `Cam`, or the main camera while none is set.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

class Nl_DragObject : public sl::Behaviour {
 public:
  static inline sl::Ref<sl::Camera> Cam;
  sl::Ref<sl::RigidBody> rigidboy;
  float distanceZ = 0;
  bool isTaken = false;
  sl::Vec3 offset;

  void onFirstFrame() override;
  void onFrame() override;
  // The camera the tool works through.
  static sl::Component* camera();
  // Whether the pointer points at this object through the camera.
  bool pointerOver(sl::Component& cam) const;
  static void describe(sl::TypeBuilder<Nl_DragObject>& t);
};
