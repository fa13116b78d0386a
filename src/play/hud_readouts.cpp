/*
 * Per-frame readouts that write to the screen only when their value changes. The speed text
 * follows the player's vehicle; a course label's opacity follows where its upper and lower edges
 * land in the main camera's view. Both keep the last value they wrote and return early when the
 * new one matches it closely enough.
 */
#include "play/hud_readouts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/math.h"
#include "play/platform_port.h"
#include "play/registries.h"

void Speedometer::onFrame() {
  float kmh = 0;
  if (sl::Object* player = play::playerObject())
    if (sl::Component* vc = play::platform().vehicleControllerOf(*player)) kmh = play::platform().vehicleSpeedKmh(*vc);
  const int whole = static_cast<int>(std::lround(std::min(std::fabs(kmh), 9999.0f)));
  // The default of -1 can never equal a rounded magnitude, so the first frame writes the text even
  // at 0 km/h.
  if (whole == shownKmh) return;
  shownKmh = whole;
  if (sl::ui::Text* t = speedText.get()) t->setText(std::to_string(whole));
}

void Speedometer::describe(sl::TypeBuilder<Speedometer>& t) {
  t.field("speedText", &Speedometer::speedText).field("shownKmh", &Speedometer::shownKmh);
}

float ZoneLabel::opacityFor(float upperY, float lowerY, float distance) const {
  if (distance <= 0) return 0;  // behind the camera: not drawn anyway
  // The floor keeps a fade of 0 from dividing by zero; it then acts as a nearly hard edge.
  const float f = std::max(fade, 1e-4f);
  // 1 clear of both bands, 0 inside either, a linear fade before them.
  const float fromTop = sl::clamp01((upperY - top) / f);
  // With the defaults, a lower edge at 0.77 gives (0.8 - 0.77) / 0.06 = 0.5, and at 0.8 or further
  // down 0.
  const float fromBottom = sl::clamp01(((1 - bottom) - lowerY) / f);
  return std::min(fromTop, fromBottom);
}

void ZoneLabel::onFrame() {
  const sl::Vec3 at = transform().position();
  auto upper = play::platform().mainCameraScreenPoint(at + sl::Vec3{0, halfHeight, 0});
  auto lower = play::platform().mainCameraScreenPoint(at - sl::Vec3{0, halfHeight, 0});
  if (!upper || !lower) return;
  const float o = opacityFor(std::min(upper->y, lower->y), std::max(upper->y, lower->y), upper->z);
  if (std::fabs(o - opacity) < 1e-3f) return;
  opacity = o;
  play::platform().setWorldTextOpacity(object(), o);
}

void ZoneLabel::describe(sl::TypeBuilder<ZoneLabel>& t) {
  t.field("top", &ZoneLabel::top)
      .field("bottom", &ZoneLabel::bottom)
      .field("fade", &ZoneLabel::fade)
      .field("halfHeight", &ZoneLabel::halfHeight);
}
