#pragma once
// Full-screen fades drawn in the drawing pass, on top of the scene and the
// UI: a 1 x 1 texture holding the fade colour and the current opacity is
// stretched over the screen. Opacity follows a keyframe curve over the fade
// clock; every drawing pass advances that clock by the frame time. Where
// nothing is drawn (no rendering, or a headless frame nobody looks at) the
// clock still runs and nothing is drawn.
//
// - FadeCamera: once from opaque black to clear, from the start; Reset() or
//   RedoFade() runs it again.
// - CameraFade: a two-way fade in `fadeColor`, started by `key` while idle:
//   from opaque it runs to clear, from anything less it runs to opaque.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"
#include "platform/render/keyframe_curve.h"
#include "platform/render/render_codecs.h"
#include "platform/render/texture.h"

class FadeCamera : public sl::Behaviour {
 public:
  sl::KeyframeCurve FadeCurve{{0, 1, 0, 0}, {0.6f, 0.7f, -1.8f, -1.2f}, {1, 0, 0, 0}};
  float _alpha = 1;
  sl::TexturePtr _texture;
  bool _done = false;
  float _time = 0;

  void Reset();
  void RedoFade();
  void onDraw() override;
  static void describe(sl::TypeBuilder<FadeCamera>& t);
};

class CameraFade : public sl::Behaviour {
 public:
  int key = 32;  // the space bar
  float speedScale = 1;
  sl::Color fadeColor = sl::Color::black();
  sl::KeyframeCurve Curve{{0, 1, 0, 0}, {0.5f, 0.5f, -1.5f, -1.5f}, {1, 0, 0, 0}};
  bool startFadedOut = false;
  float alpha = 0;
  sl::TexturePtr texture;
  int direction = 0;  // 0 idle, 1 towards clear, -1 towards opaque
  float time = 0;

  void onFirstFrame() override;
  void onFrame() override;
  void onDraw() override;
  static void describe(sl::TypeBuilder<CameraFade>& t);

 private:
  void paint();
};
