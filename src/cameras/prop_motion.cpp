#include "cameras/prop_motion.h"

#include <cmath>

#include "cameras/platform_port.h"
#include "platform/core/engine.h"

// ---- Rotator ------------------------------------------------------------------

void Rotator::onFrame() {
  time += sl::gameTime().frameDelta;
  const float v = curve.evaluate(time);
  // An amount per frame, not per second. The heading it set last time is
  // kept while the object still has the rotation it was given then (nothing
  // else turned it or its parents): reading the heading back out of the
  // rotation is most of a spin's cost. (A coin bobs as it spins: its
  // transform changes every frame, its rotation only by the spin.)
  const sl::Quat now = transform().rotation();
  const float from = set_ && now == setRotation_ ? yaw_ : now.eulerAngles().y;
  const float yaw = std::fmod(from + v * speed, 360.0f);
  transform().setRotation(sl::Quat::euler(0, yaw, 0));
  yaw_ = yaw;
  setRotation_ = transform().rotation();
  set_ = true;
}

void Rotator::describe(sl::TypeBuilder<Rotator>& t) {
  t.field("curve", &Rotator::curve).field("speed", &Rotator::speed).field("time", &Rotator::time);
}

// ---- ObjectRotator ------------------------------------------------------------

void ObjectRotator::onFrame() { transform().rotate(objectRotation * (objectSpeed * sl::gameTime().frameDelta)); }

void ObjectRotator::describe(sl::TypeBuilder<ObjectRotator>& t) {
  t.field("objectSpeed", &ObjectRotator::objectSpeed).field("objectRotation", &ObjectRotator::objectRotation);
}

// ---- OffSetOfObject -----------------------------------------------------------

void OffSetOfObject::onFrame() {
  const float t = static_cast<float>(sl::gameTime().gameTime);
  cameras::platform().setTextureOffset(object(), {t * ScrolX, t * ScrolY});
}

void OffSetOfObject::describe(sl::TypeBuilder<OffSetOfObject>& t) {
  t.field("ScrolX", &OffSetOfObject::ScrolX).field("ScrolY", &OffSetOfObject::ScrolY);
}

// ---- AirPlane -----------------------------------------------------------------

void AirPlane::onFrame() {
  sl::Object* still = prop.get();
  sl::Object* blurred = propBlured.get();
  if (engenOn) {
    if (still) still->setActive(false);
    if (blurred) {
      blurred->setActive(true);
      blurred->transform().rotate({1000 * sl::gameTime().frameDelta, 0, 0});
    }
  } else {
    if (still) still->setActive(true);
    if (blurred) blurred->setActive(false);
  }
}

void AirPlane::describe(sl::TypeBuilder<AirPlane>& t) {
  t.field("prop", &AirPlane::prop).field("propBlured", &AirPlane::propBlured).field("engenOn", &AirPlane::engenOn);
}
