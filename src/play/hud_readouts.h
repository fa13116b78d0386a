#pragma once
// Readouts of the play screen beside the play controller's own: the
// speedometer, and the zone labels that stand over the course (3D text such
// as "PARACHUTE") kept clear of the HUD.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

// Shows the player's speed in whole km/h, as the vehicle controller gives it
// (its magnitude: reversing reads as a speed too). Without a vehicle it shows 0.
class Speedometer : public sl::Behaviour {
 public:
  sl::Ref<sl::ui::Text> speedText;
  // The last value written, so the label is only set when it changes.
  int shownKmh = -1;

  void onFrame() override;
  static void describe(sl::TypeBuilder<Speedometer>& t);
};

// On a 3D label of the course: fades the label out as it nears the screen's
// HUD bands (the hearts, coins and air time along the top; the driving
// controls along the bottom), so it never shows over them. `top` and
// `bottom` are the bands' heights as fractions of the screen; `fade` is the
// distance over which the label fades before a band. The point tested is the
// label's own position plus `halfHeight` up (its upper edge) or down.
class ZoneLabel : public sl::Behaviour {
 public:
  float top = 0.22f;
  float bottom = 0.2f;
  float fade = 0.06f;
  float halfHeight = 1.6f;
  float opacity = 1;  // what was set last

  void onFrame() override;
  // The opacity for a label whose upper and lower edges show at the screen
  // heights `upperY` and `lowerY` (fractions from the top), `distance` in
  // front of the camera.
  float opacityFor(float upperY, float lowerY, float distance) const;
  static void describe(sl::TypeBuilder<ZoneLabel>& t);
};
