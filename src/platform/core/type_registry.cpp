/*
 * Keeps the tables that find a type by name or by C++ class, and the conversions that let
 * operations take loosely typed values. A call goes from the component's TypeInfo to the
 * operation, converts the argument to the declared kind and only then runs it, so the std::get in
 * a registered wrapper finds the alternative it expects. The load errors raised while reading
 * fields are worded here too.
 */
#include "platform/core/type_registry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace sl {

const char* paramKindName(ParamKind k) {
  switch (k) {
    case ParamKind::None: return "none";
    case ParamKind::Int: return "int";
    case ParamKind::Float: return "float";
    case ParamKind::String: return "string";
    case ParamKind::Bool: return "bool";
  }
  return "?";
}

bool convertArg(const Arg& in, ParamKind want, Arg& out) {
  switch (want) {
    case ParamKind::None:
      // out is written even when the result is false, so callers must go by the result.
      out = std::monostate{};
      return std::holds_alternative<std::monostate>(in);
    case ParamKind::Int:
      if (auto* i = std::get_if<int>(&in)) { out = *i; return true; }
      if (auto* f = std::get_if<float>(&in)) {
        // A float with a fraction is refused, not rounded: 2.5 fails, 3.0 gives 3.
        if (std::nearbyint(*f) != *f) return false;
        out = static_cast<int>(*f);
        return true;
      }
      if (auto* b = std::get_if<bool>(&in)) { out = *b ? 1 : 0; return true; }
      return false;
    case ParamKind::Float:
      if (auto* f = std::get_if<float>(&in)) { out = *f; return true; }
      if (auto* i = std::get_if<int>(&in)) { out = static_cast<float>(*i); return true; }
      return false;
    case ParamKind::String:
      if (auto* s = std::get_if<std::string>(&in)) { out = *s; return true; }
      return false;
    case ParamKind::Bool:
      if (auto* b = std::get_if<bool>(&in)) { out = *b; return true; }
      if (auto* i = std::get_if<int>(&in)) {
        // Only 0 and 1 count as bools; 2 is refused rather than read as true.
        if (*i != 0 && *i != 1) return false;
        out = *i == 1;
        return true;
      }
      return false;
  }
  return false;
}

bool parseArg(std::string_view text, ParamKind want, Arg& out) {
  switch (want) {
    case ParamKind::None:
      out = std::monostate{};
      return text.empty();
    case ParamKind::Int: {
      int v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      // The whole text must be the number: "12x" stops at the x and fails, as does a value too
      // large for int.
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
      out = v;
      return true;
    }
    case ParamKind::Float: {
      // strtof needs a terminating zero, which a string_view does not promise, hence the copy.
      std::string s(text);
      char* end = nullptr;
      float v = std::strtof(s.c_str(), &end);
      // Empty text needs its own test, because strtof then leaves end at the start, which is also
      // the end. The isfinite test refuses "inf", "nan" and overflow such as "1e99".
      if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
      out = v;
      return true;
    }
    case ParamKind::String:
      out = std::string(text);
      return true;
    case ParamKind::Bool:
      if (text == "true" || text == "1") { out = true; return true; }
      if (text == "false" || text == "0") { out = false; return true; }
      return false;
  }
  return false;
}

Arg argFromJson(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // Tested before is_number, which also holds for integers and would turn them into floats.
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  return std::monostate{};
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

std::vector<std::uint8_t> LoadContext::readFile(const std::string& path) {
  fail("file '" + path + "' cannot be read here: only loads from content read files");
  return {};
}

static std::string describeError(const std::string& file, const std::string& objectPath,
                                 const std::string& field, const std::string& what) {
  std::string s = file;
  if (!objectPath.empty()) s += ": object '" + objectPath + "'";
  if (!field.empty()) s += ": field '" + field + "'";
  return s + ": " + what;
}

// The base class is initialised first, so describeError reads the four strings before the members
// move them away.
LoadError::LoadError(std::string f, std::string o, std::string fl, std::string w)
    : std::runtime_error(describeError(f, o, fl, w)),
      file(std::move(f)), objectPath(std::move(o)), field(std::move(fl)), detail(std::move(w)) {}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry r;
  return r;
}

TypeInfo& TypeRegistry::slot(const std::string& name, std::type_index t) {
  auto& p = byName_[name];
  // Registering a name again reuses its TypeInfo, so pointers handed out earlier stay valid and
  // see the new description.
  if (!p) p = std::make_unique<TypeInfo>();
  p->name = name;
  p->cppType = t;
  byType_[t] = p.get();
  return *p;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::createComponent(std::string_view name) const {
  const TypeInfo* t = find(name);
  if (!t || t->isAsset || !t->createComponent) return nullptr;
  auto c = t->createComponent();
  // Ties the component to its description, from which its fields and operations can be looked up
  // later.
  c->type_ = t;
  return c;
}

bool TypeRegistry::call(Component& target, std::string_view operation, const Arg& arg) const {
  const TypeInfo* t = target.typeInfo();
  if (!t) {
    Log::error("call " + std::string(operation) + ": component type is not registered");
    return false;
  }
  const OperationInfo* op = t->operation(operation);
  if (!op) {
    Log::error("call: " + t->name + " has no operation " + std::string(operation));
    return false;
  }
  Arg a;
  if (!convertArg(arg, op->param, a)) {
    Log::error("call: " + t->name + "." + op->name + " takes " + paramKindName(op->param));
    return false;
  }
  op->call(&target, a);
  return true;
}

// The order is that of the hash table, neither alphabetical nor by registration.
std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> v;
  for (auto& [n, t] : byName_) v.push_back(t.get());
  return v;
}

}  // namespace sl
