#include "platform/render/lighting.h"

#include "platform/core/engine.h"

namespace sl {

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color).field("intensity", &Light::intensity);
}

void SkyAndFog::describe(TypeBuilder<SkyAndFog>& t) {
  t.field("skyTop", &SkyAndFog::skyTop)
      .field("skyHorizon", &SkyAndFog::skyHorizon)
      .field("skyBelow", &SkyAndFog::skyBelow)
      .field("ambient", &SkyAndFog::ambient)
      .field("fog", &SkyAndFog::fog)
      .field("fogColor", &SkyAndFog::fogColor)
      .field("fogStart", &SkyAndFog::fogStart)
      .field("fogEnd", &SkyAndFog::fogEnd);
}

Environment sceneEnvironment() {
  Environment env;
  if (!Engine::hasCurrent()) return env;
  for (Light* l : Engine::current().componentsOf<Light>()) {
    if (!l->enabled()) continue;
    env.lightDirection = l->transform().forward();
    env.lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    break;
  }
  for (SkyAndFog* s : Engine::current().componentsOf<SkyAndFog>()) {
    if (!s->enabled()) continue;
    env.skyTop = s->skyTop;
    env.skyHorizon = s->skyHorizon;
    env.skyBelow = s->skyBelow;
    env.ambient = s->ambient;
    env.fog = s->fog;
    env.fogColor = s->fogColor;
    env.fogStart = s->fogStart;
    env.fogEnd = s->fogEnd;
    break;
  }
  return env;
}

}  // namespace sl
