#include "play/vehicle_platform.h"

#include "play/play_services.h"

#if __has_include("platform/physics/collider.h")
#include "platform/physics/collider.h"
#define PLAY_VEHICLE_HAS_COLLIDERS 1
#else
#define PLAY_VEHICLE_HAS_COLLIDERS 0
#endif

namespace play {
namespace {
VehiclePlatform& idlePort() {
  static VehiclePlatform idle;
  return idle;
}
VehiclePlatform* installed = nullptr;
}  // namespace

VehiclePlatform& VehiclePlatform::get() { return installed ? *installed : idlePort(); }
sl::Object* VehiclePlatform::colliderObject(sl::Collider& other) {
#if PLAY_VEHICLE_HAS_COLLIDERS
  return &other.object();
#else
  return nullptr;  // no physics layer in this build: no contacts arrive
#endif
}

void VehiclePlatform::playParticles(sl::Object& o) { PlayServices::particles(&o, true); }
void VehiclePlatform::stopParticles(sl::Object& o) { PlayServices::particles(&o, false); }
void VehiclePlatform::playEffect(const std::string& name) { PlayServices::effect(name); }

void VehiclePlatform::install(VehiclePlatform* port) { installed = port; }

}  // namespace play
