#pragma once
// How the render kind's own field types are read from scene data:
//   keyframe curve: [[time, value], [time, value, inSlope, outSlope], ...]
//                   or keys as {"time":, "value":, "inSlope":, "outSlope":}
//   animation clip: {"name": "Spin", "trigger": "Animate", "loop": true, "length": 2,
//                    "curves": {"euler.y": [[0, 0], [2, 360]]}}
//   model:          "folder/name.glb" (under content/models/; read when the
//                   scene loads, a missing or broken file fails the load)
#include "platform/core/codecs.h"
#include "platform/render/animation_clip.h"
#include "platform/render/keyframe_curve.h"
#include "platform/render/model.h"

namespace sl {

template <>
struct FieldCodec<KeyframeCurve, void> {
  static void read(KeyframeCurve& v, const Json& j, LoadContext& ctx);
  static Json write(const KeyframeCurve& v);
};

template <>
struct FieldCodec<AnimationClip, void> {
  static void read(AnimationClip& v, const Json& j, LoadContext& ctx);
  static Json write(const AnimationClip& v);
};

template <>
struct FieldCodec<ModelRef, void> {
  static void read(ModelRef& v, const Json& j, LoadContext& ctx);
  static Json write(const ModelRef& v);
};

}  // namespace sl
