#pragma once
// The scene's light: a directional light shining along its object's
// forward, which casts the shadows, and the sky (gradient, sun disc, clouds),
// ambient light and fog. Without them the renderer's defaults (a bright
// midday) are used.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/renderer.h"

namespace sl {

// Both start from the renderer's defaults, so a scene that names only some
// of the fields keeps the rest as the renderer has them.
class Light : public Component {
 public:
  Color color = Environment{}.lightColor;
  float intensity = 1;
  bool shadows = Environment{}.shadows;
  float shadowStrength = Environment{}.shadowStrength;  // 0 no shadow .. 1 only ambient light in shadow
  static void describe(TypeBuilder<Light>& t);
};

class SkyAndFog : public Component {
 public:
  Color skyTop = Environment{}.skyTop;
  Color skyHorizon = Environment{}.skyHorizon;
  Color skyBelow = Environment{}.skyBelow;
  Color ambient = Environment{}.ambient;
  Color groundAmbient = Environment{}.groundAmbient;
  bool fog = Environment{}.fog;
  Color fogColor = Environment{}.fogColor;
  float fogStart = Environment{}.fogStart;
  float fogEnd = Environment{}.fogEnd;
  Color sunColor = Environment{}.sunColor;
  float sunSize = Environment{}.sunSize;
  float cloudCover = Environment{}.cloudCover;
  Color cloudColor = Environment{}.cloudColor;
  float cloudHeight = Environment{}.cloudHeight;
  float cloudScale = Environment{}.cloudScale;
  Vec2 wind = Environment{}.wind;
  static void describe(TypeBuilder<SkyAndFog>& t);
};

// The environment of the loaded scenes: the first enabled Light and SkyAndFog.
Environment sceneEnvironment();

}  // namespace sl
