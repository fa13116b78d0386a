/*
 * Enters nine component types into the global type registry, each under a text name spelled like
 * its class. add is instantiated on the type itself, so a new entry here also needs its header
 * included above.
 */
#include "platform/render/render_types.h"

#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/camera_shake.h"
#include "platform/render/ground_marks.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/text3d.h"

namespace sl {

void registerRenderTypes() {
  auto& r = TypeRegistry::global();
  r.add<MeshRenderer>("MeshRenderer");
  r.add<Camera>("Camera");
  r.add<Light>("Light");
  r.add<SkyAndFog>("SkyAndFog");
  r.add<ParticleEffect>("ParticleEffect");
  r.add<Text3D>("Text3D");
  r.add<Animator>("Animator");
  r.add<GroundMarks>("GroundMarks");
  r.add<CameraShake>("CameraShake");
}

}  // namespace sl
