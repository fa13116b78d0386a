/*
 * Gathers the enabled light and sky components of the current engine into one Environment value.
 * The describe functions bind field names to members through a TypeBuilder, and sceneEnvironment
 * copies the fields of the first enabled component of each kind over the defaults. Limits are
 * applied during that copy, so the components keep the values they were given.
 */
#include "platform/render/lighting.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace sl {

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength);
}

void SkyAndFog::describe(TypeBuilder<SkyAndFog>& t) {
  t.field("skyTop", &SkyAndFog::skyTop)
      .field("skyHorizon", &SkyAndFog::skyHorizon)
      .field("skyBelow", &SkyAndFog::skyBelow)
      .field("ambient", &SkyAndFog::ambient)
      .field("groundAmbient", &SkyAndFog::groundAmbient)
      .field("fog", &SkyAndFog::fog)
      .field("fogColor", &SkyAndFog::fogColor)
      .field("fogStart", &SkyAndFog::fogStart)
      .field("fogEnd", &SkyAndFog::fogEnd)
      .field("sunColor", &SkyAndFog::sunColor)
      .field("sunSize", &SkyAndFog::sunSize)
      .field("cloudCover", &SkyAndFog::cloudCover)
      .field("cloudColor", &SkyAndFog::cloudColor)
      .field("cloudHeight", &SkyAndFog::cloudHeight)
      .field("cloudScale", &SkyAndFog::cloudScale)
      .field("wind", &SkyAndFog::wind);
}

Environment sceneEnvironment() {
  Environment env;
  // With no current engine the defaults go back untouched, time included.
  if (!Engine::hasCurrent()) return env;
  Engine& eng = Engine::current();
  env.time = static_cast<float>(eng.time().gameTime);
  for (Light* l : eng.componentsOf<Light>()) {
    if (!l->enabled()) continue;
    env.lightDirection = l->transform().forward();
    // Intensity is folded into the colour without a cap: (1, 0.5, 0) at intensity 2 becomes (2, 1,
    // 0), with alpha fixed at 1.
    env.lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    env.shadows = l->shadows;
    env.shadowStrength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
    break;
  }
  for (SkyAndFog* s : eng.componentsOf<SkyAndFog>()) {
    if (!s->enabled()) continue;
    env.skyTop = s->skyTop;
    env.skyHorizon = s->skyHorizon;
    env.skyBelow = s->skyBelow;
    env.ambient = s->ambient;
    env.groundAmbient = s->groundAmbient;
    env.fog = s->fog;
    env.fogColor = s->fogColor;
    env.fogStart = s->fogStart;
    env.fogEnd = s->fogEnd;
    env.sunColor = s->sunColor;
    env.sunSize = std::clamp(s->sunSize, 0.0f, 20.0f);
    env.cloudCover = std::clamp(s->cloudCover, 0.0f, 1.0f);
    env.cloudColor = s->cloudColor;
    // The limits on height and scale are lower bounds only: a cloudHeight of 0 arrives as 10, a
    // cloudScale of 0 as 0.05.
    env.cloudHeight = std::max(10.0f, s->cloudHeight);
    env.cloudScale = std::max(0.05f, s->cloudScale);
    env.wind = s->wind;
    break;
  }
  return env;
}

}  // namespace sl
