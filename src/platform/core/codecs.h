/*
 * Maps field types to JSON and back through one template, FieldCodec, specialised per type or
 * family of types. Plain values are checked and stored during read(), assets are loaded on the
 * spot, and object references are only noted, then filled in by a deferred function once the
 * file's objects are built. That delay means a field must stay at the same address from its read
 * until the deferred functions have run. The work that does not depend on the type sits in
 * codec_detail, and bad input leaves through its fail(), which does not return.
 */
#pragma once
// How each kind of field is read from and written to JSON.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/events.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/template_ref.h"

namespace sl {

using Json = nlohmann::json;
class Object;
class Component;
class Asset;
class LoadContext;
// Enable is the hook for the enable_if specialisations below, which cover whole families such as
// integers or enums; codecs for a single type pass void.
template <class T, class Enable> struct FieldCodec;
struct TypeInfo;
template <class T> const TypeInfo* typeOf();
const std::string& typeNameOf(const TypeInfo* t, const char* fallback);

namespace codec_detail {
// Marked noreturn so callers can end on it without a return value.
[[noreturn]] void fail(LoadContext& ctx, const std::string& what);
float number(const Json& j, LoadContext& ctx);
// Up to four numbers of a JSON array (a vector, a colour, a key), held
// without an allocation: scenes read thousands of them.
struct Numbers {
  float v[4] = {};
  std::size_t count = 0;
  std::size_t size() const { return count; }
  float operator[](std::size_t i) const { return v[i]; }
};
Numbers numbers(const Json& j, std::size_t minN, std::size_t maxN, LoadContext& ctx);  // maxN <= 4
std::string refPath(const Json& j, LoadContext& ctx);  // "" for null
Object* resolve(LoadContext& ctx, const std::string& path);
// `is` is a plain function pointer, so the search can live in the source file while the header
// supplies the cast for each T.
Component* componentOn(Object* o, const std::string& typeName, bool (*is)(Component*),
                       LoadContext& ctx);
Asset* asset(LoadContext& ctx, const std::string& path);
void defer(LoadContext& ctx, std::function<void(LoadContext&)> fn);
void checkTemplate(LoadContext& ctx, const std::string& path);
void readCalls(CallList& v, const Json& j, LoadContext& ctx);
Json writeCalls(const CallList& v);
Json refJson(const Object* o);
}  // namespace codec_detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
  static void read(T& v, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) codec_detail::fail(ctx, "expected true or false");
    v = j.get<bool>();
  }
  static Json write(const T& v) { return v; }
};

// bool is an integral type too; without the exclusion it would match this codec and the one above,
// and the choice would be ambiguous.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(T& v, const Json& j, LoadContext& ctx) {
    // Tests how the number was written, not its value: 2 is accepted, while 2.0 is parsed as a
    // float and refused.
    if (!j.is_number_integer()) codec_detail::fail(ctx, "expected an integer");
    v = j.get<T>();
  }
  static Json write(const T& v) { return v; }
};

// Enums travel as their integer values, so renumbering an enumerator changes the meaning of files
// already written.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void read(T& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) codec_detail::fail(ctx, "expected an integer");
    v = static_cast<T>(j.get<int>());
  }
  static Json write(const T& v) { return static_cast<int>(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  // number() takes integers as well, so 1 and 1.0 both read as a floating point field.
  static void read(T& v, const Json& j, LoadContext& ctx) { v = static_cast<T>(codec_detail::number(j, ctx)); }
  static Json write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string, void> {
  static void read(std::string& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) codec_detail::fail(ctx, "expected a string");
    v = j.get<std::string>();
  }
  static Json write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2, void> {
  static void read(Vec2& v, const Json& j, LoadContext& ctx) {
    auto n = codec_detail::numbers(j, 2, 2, ctx);
    v = {n[0], n[1]};
  }
  static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3, void> {
  static void read(Vec3& v, const Json& j, LoadContext& ctx) {
    auto n = codec_detail::numbers(j, 3, 3, ctx);
    v = {n[0], n[1], n[2]};
  }
  static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quat, void> {
  static void read(Quat& v, const Json& j, LoadContext& ctx) {
    auto n = codec_detail::numbers(j, 3, 3, ctx);
    v = Quat::euler(n[0], n[1], n[2]);
  }
  // Reading goes through Quat::euler and writing through eulerAngles, so the file holds three
  // numbers instead of the four of the quaternion.
  static Json write(const Quat& v) {
    Vec3 e = v.eulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color, void> {
  static void read(Color& v, const Json& j, LoadContext& ctx) {
    auto n = codec_detail::numbers(j, 3, 4, ctx);
    // Three numbers mean opaque: [1, 0.5, 0] is stored with alpha 1. Writing gives four numbers
    // either way.
    v = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
  }
  static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class E>
struct FieldCodec<std::vector<E>, void> {
  static void read(std::vector<E>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) codec_detail::fail(ctx, "expected an array");
    v.clear();
    // The final size is set before any element is read, since an element such as a Ref hands out
    // its address for a deferred write. Growing the vector element by element could move those
    // slots and leave the pointers dangling.
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<E, void>::read(v[i], j[i], ctx);
  }
  static Json write(const std::vector<E>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<E, void>::write(e));
    return a;
  }
};

// {"ref": "Path/To/Object"} or null. For a component type the object must
// carry a component of that type.
template <class T>
struct FieldCodec<Ref<T>, void> {
  // Reads in two steps: the path is checked and the reference emptied now, and the object is
  // looked up after the whole file is built. A reference may therefore name an object that stands
  // later in the file.
  static void read(Ref<T>& v, const Json& j, LoadContext& ctx) {
    std::string path = codec_detail::refPath(j, ctx);
    v.reset();
    if (path.empty()) return;
    // The deferred function writes through this pointer, so the object holding the field must not
    // move or be freed before then.
    Ref<T>* slot = &v;
    codec_detail::defer(ctx, [slot, path](LoadContext& c) {
      Object* o = codec_detail::resolve(c, path);
      if constexpr (std::is_same_v<T, Object>) {
        slot->reset(o);
      } else {
        // The search already proved that the cast succeeds, so the dynamic_cast below yields a
        // pointer. With several matching components the first one is taken.
        Component* comp = codec_detail::componentOn(
            o, typeNameOf(typeOf<T>(), typeid(T).name()), [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, c);
        slot->reset(dynamic_cast<T*>(comp));
      }
    });
  }
  // A component reference is written as its object's path alone; which component it was comes back
  // from the field's type on reading.
  static Json write(const Ref<T>& v) {
    if constexpr (std::is_same_v<T, Object>) return codec_detail::refJson(v.get());
    else return codec_detail::refJson(v ? &v->object() : nullptr);
  }
};

template <>
struct FieldCodec<TemplateRef, void> {
  // Stores the path and checks that the template exists, without building it. A mistyped path thus
  // fails the load instead of the first copy made.
  static void read(TemplateRef& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { v = {}; return; }
    if (!j.is_object() || !j.contains("template") || !j["template"].is_string())
      codec_detail::fail(ctx, "expected {\"template\": path}");
    v.path = j["template"].get<std::string>();
    codec_detail::checkTemplate(ctx, v.path);
  }
  static Json write(const TemplateRef& v) { return v ? Json{{"template", v.path}} : Json(); }
};

template <class T>
struct FieldCodec<AssetRef<T>, void> {
  static void read(AssetRef<T>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { v = {}; return; }
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
      codec_detail::fail(ctx, "expected {\"asset\": path}");
    v.path = j["asset"].get<std::string>();
    // The asset is loaded during the read, so the pointer is usable at once. A null or an asset of
    // another type both end in the failure below.
    v.ptr = dynamic_cast<T*>(codec_detail::asset(ctx, v.path));
    if (!v.ptr) codec_detail::fail(ctx, "asset " + v.path + " is not of the expected type");
  }
  static Json write(const AssetRef<T>& v) { return v ? Json{{"asset", v.path}} : Json(); }
};

template <>
struct FieldCodec<CallList, void> {
  static void read(CallList& v, const Json& j, LoadContext& ctx) { codec_detail::readCalls(v, j, ctx); }
  static Json write(const CallList& v) { return codec_detail::writeCalls(v); }
};

template <>
struct FieldCodec<Event, void> {
  // Only the event's `bound` list goes through JSON, in the same form as a CallList field.
  static void read(Event& v, const Json& j, LoadContext& ctx) { codec_detail::readCalls(v.bound, j, ctx); }
  static Json write(const Event& v) { return codec_detail::writeCalls(v.bound); }
};

}  // namespace sl
