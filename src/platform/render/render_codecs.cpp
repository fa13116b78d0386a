/*
 * Converts keyframe curves, animation clips and model references between scene JSON and typed
 * values. Each read checks the shape of the JSON, fills a local value and assigns it to the target
 * as its last step, reporting bad input through codec_detail::fail with the load context. The clip
 * codec hands each of its curves to the keyframe codec, and reading a model path also loads the
 * model through ModelLibrary.
 */
#include "platform/render/render_codecs.h"

#include "platform/core/type_registry.h"
#include "platform/render/model_library.h"

namespace sl {

void FieldCodec<KeyframeCurve, void>::read(KeyframeCurve& v, const Json& j, LoadContext& ctx) {
  if (!j.is_array()) codec_detail::fail(ctx, "expected a list of keys");
  std::vector<Keyframe> keys;
  for (const auto& k : j) {
    Keyframe key;
    if (k.is_array()) {
      // The bounds passed here are 2 and 4, so a count of 3 is refused separately: it would give
      // an inSlope with no outSlope. [0, 5] becomes time 0, value 5 and both slopes 0.
      auto n = codec_detail::numbers(k, 2, 4, ctx);
      if (n.size() == 3) codec_detail::fail(ctx, "a key is [time, value] or [time, value, inSlope, outSlope]");
      key = {n[0], n[1], n.size() > 2 ? n[2] : 0, n.size() > 3 ? n[3] : 0};
    } else if (k.is_object() && k.contains("time") && k.contains("value")) {
      key.time = codec_detail::number(k["time"], ctx);
      key.value = codec_detail::number(k["value"], ctx);
      if (k.contains("inSlope")) key.inSlope = codec_detail::number(k["inSlope"], ctx);
      if (k.contains("outSlope")) key.outSlope = codec_detail::number(k["outSlope"], ctx);
    } else {
      codec_detail::fail(ctx, "a key is [time, value, ...] or {\"time\":, \"value\":}");
    }
    keys.push_back(key);
  }
  v = KeyframeCurve(std::move(keys));
}

Json FieldCodec<KeyframeCurve, void>::write(const KeyframeCurve& v) {
  Json a = Json::array();
  // Writes the four-number form even when both slopes are 0; read() accepts it as it stands.
  for (const auto& k : v.keys()) a.push_back(Json::array({k.time, k.value, k.inSlope, k.outSlope}));
  return a;
}

void FieldCodec<AnimationClip, void>::read(AnimationClip& v, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) codec_detail::fail(ctx, "expected an animation clip object");
  AnimationClip c;
  if (j.contains("name")) FieldCodec<std::string>::read(c.name, j["name"], ctx);
  if (j.contains("trigger")) FieldCodec<std::string>::read(c.trigger, j["trigger"], ctx);
  if (j.contains("loop")) FieldCodec<bool>::read(c.loop, j["loop"], ctx);
  if (j.contains("length")) c.length = codec_detail::number(j["length"], ctx);
  if (j.contains("curves")) {
    if (!j["curves"].is_object()) codec_detail::fail(ctx, "curves: expected {\"channel\": keys}");
    for (auto it = j["curves"].begin(); it != j["curves"].end(); ++it) {
      if (!AnimationClip::validChannel(it.key()))
        codec_detail::fail(ctx, "unknown animation channel '" + it.key() +
                                    "' (position.x, euler.y, scale.z, ...)");
      KeyframeCurve curve;
      FieldCodec<KeyframeCurve>::read(curve, it.value(), ctx);
      c.curves.emplace_back(it.key(), std::move(curve));
    }
  }
  v = std::move(c);
}

Json FieldCodec<AnimationClip, void>::write(const AnimationClip& v) {
  Json curves = Json::object();
  for (const auto& [name, curve] : v.curves) curves[name] = FieldCodec<KeyframeCurve>::write(curve);
  return Json{{"name", v.name}, {"trigger", v.trigger}, {"loop", v.loop}, {"length", v.length}, {"curves", curves}};
}

void FieldCodec<ModelRef, void>::read(ModelRef& v, const Json& j, LoadContext& ctx) {
  if (!j.is_string()) codec_detail::fail(ctx, "expected a model path under models/ (\"folder/name.glb\")");
  ModelRef m;
  m.path = j.get<std::string>();
  // An empty path is accepted as no model: the library is not asked and data is left unset.
  if (!m.path.empty()) {
    std::string why;
    m.data = ModelLibrary::global().load(m.path, &why);
    if (!m.data) codec_detail::fail(ctx, why);
  }
  v = std::move(m);
}

// Only the path is saved; read() loads the data from it again.
Json FieldCodec<ModelRef, void>::write(const ModelRef& v) { return v.path; }

}  // namespace sl
