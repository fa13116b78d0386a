#pragma once
// The scene's light: a directional light shining along its object's
// forward, and the sky and fog settings. Without them the renderer's
// defaults (a bright midday) are used.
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
  static void describe(TypeBuilder<Light>& t);
};

class SkyAndFog : public Component {
 public:
  Color skyTop = Environment{}.skyTop;
  Color skyHorizon = Environment{}.skyHorizon;
  Color skyBelow = Environment{}.skyBelow;
  Color ambient = Environment{}.ambient;
  bool fog = Environment{}.fog;
  Color fogColor = Environment{}.fogColor;
  float fogStart = Environment{}.fogStart;
  float fogEnd = Environment{}.fogEnd;
  static void describe(TypeBuilder<SkyAndFog>& t);
};

// The environment of the loaded scenes: the first enabled Light and SkyAndFog.
Environment sceneEnvironment();

}  // namespace sl
