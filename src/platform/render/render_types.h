#pragma once
namespace sl {
// Registers the render components (MeshRenderer, Camera, Light, SkyAndFog,
// ParticleEffect, Text3D, Animator) in the type registry.
void registerRenderTypes();
}  // namespace sl
