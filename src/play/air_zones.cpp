/*
 * Behaviours for jumps: a probe run on each physics step, and two trigger zones' effects. The
 * trigger callbacks look up the object behind the collider, drop the event if there is none, and
 * pass the object to triggerEntered() or triggerExited(), which decide by player or tag.
 */
#include "play/air_zones.h"

#include "play/platform_port.h"
#include "play/registries.h"
#include "play/time_scale.h"
#include "play/vehicle_probes.h"

using play::platform;

using play::setSlowMotion;

void AirTime::onPhysicsStep() { play::probeAir(transform(), kProbeLength); }

void SlowMo::onTriggerEnter(sl::Collider& other) {
  if (sl::Object* o = platform().colliderObject(other)) triggerEntered(*o);
}
void SlowMo::onTriggerExit(sl::Collider& other) {
  if (sl::Object* o = platform().colliderObject(other)) triggerExited(*o);
}
void SlowMo::triggerEntered(sl::Object& other) {
  if (play::isPlayer(&other)) setSlowMotion(slowmoValue);
}
void SlowMo::triggerExited(sl::Object& other) {
  // Leaving sets the scale to 1, whatever it was before entry.
  if (play::isPlayer(&other)) setSlowMotion(1);
}
void SlowMo::describe(sl::TypeBuilder<SlowMo>& t) { t.field("slowmoValue", &SlowMo::slowmoValue); }

void ParachuteHandle::onFirstFrame() {
  play::setShown(parachuteAnim.get(), false);
  // Looked up once; with no controller found, triggerEntered() ignores the zones.
  speedCheck.reset(platform().findVehicleController());
}
void ParachuteHandle::onTriggerEnter(sl::Collider& other) {
  if (sl::Object* o = platform().colliderObject(other)) triggerEntered(*o);
}
void ParachuteHandle::onTriggerExit(sl::Collider& other) {
  if (sl::Object* o = platform().colliderObject(other)) triggerExited(*o);
}
void ParachuteHandle::triggerEntered(sl::Object& other) {
  if (!other.compareTag("Paachute") || !speedCheck) return;
  // Speed is read only on entry: 50 km/h opens the parachute, while 49 leaves it hidden even if
  // the car speeds up inside.
  if (platform().vehicleSpeedKmh(*speedCheck) >= kOpenSpeedKmh) play::setShown(parachuteAnim.get(), true);
}
void ParachuteHandle::triggerExited(sl::Object& other) {
  if (other.compareTag("Paachute")) play::setShown(parachuteAnim.get(), false);
}
void ParachuteHandle::describe(sl::TypeBuilder<ParachuteHandle>& t) {
  t.field("parachuteAnim", &ParachuteHandle::parachuteAnim);
}
