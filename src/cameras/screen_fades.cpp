/*
 * Draws both fades through the platform port from a one-pixel texture that is rewritten as the
 * opacity changes. FadeCamera does all its work in the drawing pass and stops itself once clear.
 * CameraFade splits it: the frame callback picks a direction on a key press, and the drawing pass
 * moves the clock until the curve reaches an end.
 */
#include "cameras/screen_fades.h"

#include "cameras/platform_port.h"
#include "platform/core/engine.h"

namespace {
sl::TexturePtr onePixel() {
  auto t = std::make_shared<sl::Texture>(1, 1, sl::TextureOptions{false, false, false, 1});
  return t;
}
}  // namespace

// ---- FadeCamera ---------------------------------------------------------------

void FadeCamera::Reset() {
  _done = false;
  // The drawing pass paints _alpha before it evaluates the curve, so a restarted fade needs the
  // opaque value put back here.
  _alpha = 1;
  _time = 0;
}

void FadeCamera::RedoFade() { Reset(); }

void FadeCamera::onDraw() {
  if (_done) return;
  if (!_texture) _texture = onePixel();
  _texture->setPixel(0, 0, {0, 0, 0, _alpha});
  _texture->apply();
  _time += sl::gameTime().frameDelta;
  _alpha = FadeCurve.evaluate(_time);
  // The quad shows the opacity set above, before this pass's step.
  cameras::platform().drawOverScreen(*_texture);
  if (_alpha <= 0) _done = true;
}

void FadeCamera::describe(sl::TypeBuilder<FadeCamera>& t) {
  t.field("FadeCurve", &FadeCamera::FadeCurve)
      .field("_alpha", &FadeCamera::_alpha)
      .field("_done", &FadeCamera::_done)
      .field("_time", &FadeCamera::_time)
      .op("Reset", &FadeCamera::Reset)
      .op("RedoFade", &FadeCamera::RedoFade);
}

// ---- CameraFade ---------------------------------------------------------------

void CameraFade::paint() {
  texture->setPixel(0, 0, {fadeColor.r, fadeColor.g, fadeColor.b, alpha});
  texture->apply();
}

void CameraFade::onFirstFrame() {
  alpha = startFadedOut ? 1.0f : 0.0f;
  // The texture has to exist before paint() writes to it.
  texture = onePixel();
  paint();
}

void CameraFade::onFrame() {
  // A key press during a running fade is ignored.
  if (direction != 0) return;
  // Keyboard keys and the touch-input layer's (an on-screen button can press it).
  if (!cameras::platform().keyPressedThisFrame(key)) return;
  if (alpha >= 1) {
    alpha = 1;
    direction = 1;
    time = 0;
  } else {
    alpha = 0;
    direction = -1;
    // The default curve falls from 1 to 0, so fading to opaque runs the clock backwards from 1.
    time = 1;
  }
}

void CameraFade::onDraw() {
  if (!texture) return;  // before the first frame
  if (alpha > 0) cameras::platform().drawOverScreen(*texture);
  if (direction == 0) return;
  // With speedScale 2 and a 0.1 s frame, a fade to opaque steps time from 1 to 0.8.
  time += sl::gameTime().frameDelta * static_cast<float>(direction) * speedScale;
  alpha = Curve.evaluate(time);
  // Painted after the draw, so the new opacity shows in the next pass.
  paint();
  if (alpha <= 0 || alpha >= 1) direction = 0;
}

void CameraFade::describe(sl::TypeBuilder<CameraFade>& t) {
  t.field("key", &CameraFade::key)
      .field("speedScale", &CameraFade::speedScale)
      .field("fadeColor", &CameraFade::fadeColor)
      .field("Curve", &CameraFade::Curve)
      .field("startFadedOut", &CameraFade::startFadedOut)
      .field("alpha", &CameraFade::alpha)
      .field("direction", &CameraFade::direction)
      .field("time", &CameraFade::time);
}
