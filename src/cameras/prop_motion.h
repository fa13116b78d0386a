#pragma once
// Props that move by themselves every frame:
// - Rotator: spins about the vertical axis by a curve-driven amount per
//   frame (`curve` at its own clock, times `speed`), clearing pitch and roll;
// - ObjectRotator: turns about its own axes by `objectRotation` x
//   `objectSpeed` degrees per second;
// - OffSetOfObject: scrolls its renderer's texture with the game time;
// - AirPlane: a propeller shown still, or blurred and spinning while the
//   engine runs.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/render/keyframe_curve.h"
#include "platform/render/render_codecs.h"

class Rotator : public sl::Behaviour {
 public:
  sl::KeyframeCurve curve;
  float speed = 0;
  float time = 0;

  void onFrame() override;
  static void describe(sl::TypeBuilder<Rotator>& t);

 private:
  float yaw_ = 0;           // the heading set last frame
  sl::Quat setRotation_;    // the world rotation right after
  bool set_ = false;
};

class ObjectRotator : public sl::Behaviour {
 public:
  float objectSpeed = 0;
  sl::Vec3 objectRotation;

  void onFrame() override;
  static void describe(sl::TypeBuilder<ObjectRotator>& t);
};

class OffSetOfObject : public sl::Behaviour {
 public:
  float ScrolX = 0.5f;
  float ScrolY = 0.5f;

  void onFrame() override;
  static void describe(sl::TypeBuilder<OffSetOfObject>& t);
};

class AirPlane : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> prop;
  sl::Ref<sl::Object> propBlured;
  bool engenOn = false;

  void onFrame() override;
  static void describe(sl::TypeBuilder<AirPlane>& t);
};
