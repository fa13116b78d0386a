#pragma once
// The type registry: every component and data-asset class registers its name,
// factory, serialised fields and callable operations in one describe function.
// Scene loading, bound button calls, delayed calls and the automation console
// all go through it.
//
//   struct Spinner : sl::Behaviour {
//     float speed = 90;
//     void Reverse() { speed = -speed; }
//     static void describe(sl::TypeBuilder<Spinner>& t) {
//       t.field("speed", &Spinner::speed).op("Reverse", &Spinner::Reverse);
//     }
//   };
//   sl::TypeRegistry::global().add<Spinner>("Spinner");
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"

namespace sl {

using Json = nlohmann::json;
class Object;
class Asset;
class LoadContext;

// Argument of a callable operation.
using Arg = std::variant<std::monostate, int, float, std::string, bool>;
enum class ParamKind { None, Int, Float, String, Bool };
const char* paramKindName(ParamKind k);
// Converts an argument to what an operation takes; false when it cannot.
bool convertArg(const Arg& in, ParamKind want, Arg& out);
// Parses console or data text into an argument of the given kind.
bool parseArg(std::string_view text, ParamKind want, Arg& out);
Arg argFromJson(const Json& j);

struct FieldInfo {
  std::string name;
  std::function<void(Tracked* self, const Json& value, LoadContext& ctx)> read;
  std::function<Json(const Tracked* self)> write;
};

struct OperationInfo {
  std::string name;
  ParamKind param = ParamKind::None;
  std::function<void(Tracked* self, const Arg& arg)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  bool isAsset = false;
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::unique_ptr<Asset>()> createAsset;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Where this type's before-the-first-frame steps run among those due in
  // the same frame: lower first, equal ones in the order they became due.
  // A set-up that others rely on in their first frame takes a negative order.
  int firstFrameOrder = 0;

  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;
};

// A data asset: a stored record of fields that scenes reference by path.
class Asset : public Tracked {
 public:
  ~Asset() override = default;
  const TypeInfo* typeInfo() const { return type_; }
  const std::string& assetPath() const { return path_; }

 private:
  friend class Content;
  const TypeInfo* type_ = nullptr;
  std::string path_;
};

// Raised by loading; names the file, the object path and the field.
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string objectPath, std::string field, std::string what);
  const std::string file, objectPath, field, detail;
};

// What field readers may ask of the loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Runs `fn` after the whole file is built (references to objects of the
  // same file are resolved then). Errors thrown by fn name this field.
  virtual void defer(std::function<void(LoadContext&)> fn) = 0;
  // An object of the file being loaded, by its path from the file's top.
  virtual Object* resolveObject(const std::string& path) = 0;
  virtual Asset* loadAsset(const std::string& path) = 0;
  virtual void checkTemplate(const std::string& path) = 0;
  // The bytes of a file under the content root (a sound, a model), by its
  // path from the root. Fails the load, naming the file, when it cannot be read.
  virtual std::vector<std::uint8_t> readFile(const std::string& path);
  [[noreturn]] virtual void fail(const std::string& what) = 0;
};

template <class T, class Enable = void>
struct FieldCodec;  // specialised in codecs.h

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class B>
  TypeBuilder& field(const char* name, M B::*member);

  TypeBuilder& op(const char* name, void (T::*fn)()) {
    info_.operations.push_back({name, ParamKind::None,
                                [fn](Tracked* s, const Arg&) { (static_cast<T*>(s)->*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& op(const char* name, void (T::*fn)(A));
  // An operation written as a function (for class-wide operations and adapters).
  TypeBuilder& op(const char* name, ParamKind kind, std::function<void(T&, const Arg&)> fn) {
    info_.operations.push_back(
        {name, kind, [fn](Tracked* s, const Arg& a) { fn(*static_cast<T*>(s), a); }});
    return *this;
  }
  TypeBuilder& firstFrameOrder(int order) {
    info_.firstFrameOrder = order;
    return *this;
  }
  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& global();

  template <class T>
  TypeBuilder<T> add(const std::string& name);

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  std::unique_ptr<Component> createComponent(std::string_view name) const;
  // Calls a registered operation by name. False (and a log line) when the
  // operation is unknown or the argument does not fit.
  bool call(Component& target, std::string_view operation, const Arg& arg = {}) const;
  std::vector<const TypeInfo*> all() const;

 private:
  TypeInfo& slot(const std::string& name, std::type_index t);
  // Looked up by a name's view, without making a string of it.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The registered type of a C++ class, or nullptr.
template <class T>
const TypeInfo* typeOf() { return TypeRegistry::global().find(std::type_index(typeid(T))); }

}  // namespace sl

#include "platform/core/codecs.h"

namespace sl {

template <class T>
template <class M, class B>
TypeBuilder<T>& TypeBuilder<T>::field(const char* name, M B::*member) {
  static_assert(std::is_base_of_v<B, T>, "field of another class");
  info_.fields.push_back(
      {name,
       [member](Tracked* s, const Json& j, LoadContext& ctx) {
         FieldCodec<M>::read(static_cast<T*>(s)->*member, j, ctx);
       },
       [member](const Tracked* s) { return FieldCodec<M>::write(static_cast<const T*>(s)->*member); }});
  return *this;
}

template <class A>
constexpr ParamKind paramKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ParamKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ParamKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ParamKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ParamKind::String;
  else static_assert(sizeof(D) == 0, "operations take no argument or one int, float, string or bool");
}

template <class T>
template <class A>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name, void (T::*fn)(A)) {
  constexpr ParamKind k = paramKindOf<A>();
  info_.operations.push_back({name, k, [fn](Tracked* s, const Arg& a) {
                                using D = std::decay_t<A>;
                                T* self = static_cast<T*>(s);
                                if constexpr (k == ParamKind::Bool) (self->*fn)(std::get<bool>(a));
                                else if constexpr (k == ParamKind::Int) (self->*fn)(static_cast<D>(std::get<int>(a)));
                                else if constexpr (k == ParamKind::Float) (self->*fn)(static_cast<D>(std::get<float>(a)));
                                else (self->*fn)(std::get<std::string>(a));
                              }});
  return *this;
}

template <class T>
TypeBuilder<T> TypeRegistry::add(const std::string& name) {
  TypeInfo& info = slot(name, std::type_index(typeid(T)));
  info.fields.clear();
  info.operations.clear();
  info.firstFrameOrder = 0;
  if constexpr (std::is_base_of_v<Component, T>) {
    info.isAsset = false;
    info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
  } else {
    static_assert(std::is_base_of_v<Asset, T>, "registered types are components or assets");
    info.isAsset = true;
    info.createAsset = [] { return std::unique_ptr<Asset>(new T()); };
  }
  TypeBuilder<T> b(info);
  if constexpr (requires(TypeBuilder<T>& tb) { T::describe(tb); }) T::describe(b);
  return b;
}

}  // namespace sl
