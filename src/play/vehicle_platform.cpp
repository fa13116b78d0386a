/*
 * Selects the port that vehicle code talks to: the installed one, otherwise a single engine port
 * built on first use. Particles and effects are forwarded to PlayServices.
 */
#include "play/vehicle_platform.h"

#include "play/engine_platform.h"
#include "play/play_services.h"

#include "platform/physics/collider.h"

namespace play {
namespace {
VehiclePlatform& enginePort() {
  static EnginePlatform port;
  return port;
}
VehiclePlatform* installed = nullptr;
}  // namespace

VehiclePlatform& VehiclePlatform::get() { return installed ? *installed : enginePort(); }
sl::Object* VehiclePlatform::colliderObject(sl::Collider& other) { return &other.object(); }

void VehiclePlatform::playParticles(sl::Object& o) { PlayServices::particles(&o, true); }
void VehiclePlatform::stopParticles(sl::Object& o) { PlayServices::particles(&o, false); }
void VehiclePlatform::playEffect(const std::string& name) { PlayServices::effect(name); }

// Only the pointer is kept, so the port must outlive its use; null restores the engine port.
void VehiclePlatform::install(VehiclePlatform* port) { installed = port; }

}  // namespace play
