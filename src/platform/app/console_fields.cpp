/*
 * Turns object paths and dotted field paths into live objects and components, and reads or writes
 * their fields as JSON. A field path is split at its dots, walk() moves a target through the
 * references named by the earlier parts, and the last part is read or written on the target
 * reached. Component fields go through their registered FieldInfo, while the object's own fields
 * are matched by name here. A component write needs ConsoleContext::finish() after the field's
 * read(), because that runs what the read deferred. Problems found here are thrown as Failure.
 */
#include "platform/app/console_fields.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace sl::console_detail {
namespace {

// Returns at least one part, and no part is empty: "", "a..b" and "a." all throw. Callers rely on
// this when they use parts.back() and parts.size() - 1.
std::vector<std::string> splitDots(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    auto dot = s.find('.', start);
    out.emplace_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (out.back().empty()) throw Failure("empty name in field path '" + std::string(s) + "'");
    if (dot == std::string_view::npos) return out;
    start = dot + 1;
  }
}

// Field writes from the console: references name objects by their path in
// the running scenes; a bad value throws, naming what was wrong.
class ConsoleContext : public LoadContext {
 public:
  ConsoleContext(Engine& e, std::string where) : engine_(e), where_(std::move(where)) {}
  void defer(std::function<void(LoadContext&)> fn) override { deferred_.push_back(std::move(fn)); }
  Object* resolveObject(const std::string& path) override {
    if (Object* o = engine_.find(path)) return o;
    fail("no object at '" + path + "'");
  }
  Asset* loadAsset(const std::string& path) override {
    try {
      return engine_.content().asset(path);
    } catch (const LoadError& e) {
      // Rethrown as Failure, so the message gets the field name in front like the other bad
      // values.
      fail(e.what());
    }
  }
  void checkTemplate(const std::string& path) override {
    if (!engine_.content().exists(path)) fail("no template '" + path + "'");
  }
  [[noreturn]] void fail(const std::string& what) override { throw Failure(where_ + ": " + what); }
  void finish() {
    // The list is moved out first, so a function that calls defer() while running does not grow
    // the vector being looped over.
    auto list = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : list) fn(*this);
  }

 private:
  Engine& engine_;
  std::string where_;
  std::vector<std::function<void(LoadContext&)>> deferred_;
};

// What a dotted path currently points at.
struct Target {
  Object* object = nullptr;
  Component* component = nullptr;  // null: the object itself
};

Json objectField(const Object& o, const std::string& name) {
  const Transform& t = o.transform();
  if (name == "active" || name == "activeSelf") return o.activeSelf();
  if (name == "activeInHierarchy") return o.activeInHierarchy();
  if (name == "name") return o.name();
  if (name == "tag") return o.tag();
  if (name == "path") return o.path();
  if (name == "position") return FieldCodec<Vec3>::write(t.position());
  if (name == "localPosition") return FieldCodec<Vec3>::write(t.localPosition());
  if (name == "rotation") return FieldCodec<Vec3>::write(t.eulerAngles());
  if (name == "localRotation") return FieldCodec<Vec3>::write(t.localEulerAngles());
  if (name == "scale") return FieldCodec<Vec3>::write(t.localScale());
  return Json();  // discarded marker below
}

// Has to list the same names as objectField(): a name found only here would read as null, and one
// found only there could not be reached through readStep().
bool isObjectField(const std::string& name) {
  static const char* names[] = {"active", "activeSelf", "activeInHierarchy", "name", "tag", "path",
                                "position", "localPosition", "rotation", "localRotation", "scale"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

const FieldInfo& fieldOf(const Component& c, const std::string& name) {
  const TypeInfo* t = c.typeInfo();
  if (!t) throw Failure("component type is not registered");
  const FieldInfo* f = t->field(name);
  if (!f) throw Failure(t->name + " has no field '" + name + "'");
  return *f;
}

// Reads one step of a path from a target; when the value is a reference
// and more steps follow, moves the target to the referenced object.
Json readStep(Engine& e, Target& at, const std::string& name) {
  if (at.component) return fieldOf(*at.component, name).write(at.component);
  if (isObjectField(name)) return objectField(*at.object, name);
  throw Failure("object '" + at.object->path() + "' has no field '" + name + "'");
}

// Moves the target, which readStep() leaves in place, to the object whose path is in the value's
// "ref". It reads rest[i + 1], so a further part must exist; walk() ensures this by stopping
// before the last one.
void follow(Engine& e, Target& at, const Json& v, const std::string& name, const std::vector<std::string>& rest,
            std::size_t& i) {
  if (!v.is_object() || !v.contains("ref"))
    throw Failure("'" + name + "' is not a reference to an object");
  if (v["ref"].is_null()) throw Failure("'" + name + "' refers to nothing");
  Object* o = e.find(v["ref"].get<std::string>());
  if (!o) throw Failure("'" + name + "' refers to an object that is gone");
  at = {o, nullptr};
  // "ref.ComponentType.field" picks a component of the referenced object;
  // "ref.field" takes the object's own field or the first component with it.
  const std::string& next = rest[i + 1];
  // The object's own fields win: "ref.name" is the object's name even if one of its components has
  // a field called name. The target then stays on the object.
  if (isObjectField(next)) return;
  if (Component* c = o->findComponentByTypeName(next)) {
    // A component type name uses up a part, so a field must still follow it. With {"ref", "Type",
    // "field"} and i = 0, i + 2 = 2 is below 3 and passes; {"ref", "Type"} is refused.
    if (i + 2 >= rest.size()) throw Failure("name a field of " + next);
    at.component = c;
    // Skips the type name in walk()'s loop, which would otherwise read it as a field.
    ++i;
    return;
  }
  for (auto& c : o->components())
    if (!c->removed() && c->typeInfo() && c->typeInfo()->field(next)) {
      at.component = c.get();
      return;
    }
  throw Failure("object '" + o->path() + "' has no field or component '" + next + "'");
}

// Follows the first upTo parts and leaves the rest to the caller. For "pausePanel.active", upTo is
// 1: pausePanel is read and followed, and the target returned is the object that has active.
Target walk(Engine& e, Object& o, std::string_view component, const std::vector<std::string>& parts,
            std::size_t upTo) {
  Target at{&o, nullptr};
  if (component != "Object") at.component = &componentOf(o, component);
  for (std::size_t i = 0; i < upTo; ++i) {
    Json v = readStep(e, at, parts[i]);
    follow(e, at, v, parts[i], parts, i);
  }
  return at;
}

// Values are checked or decoded before a setter runs, so a value that throws leaves the object as
// it was; writeField() has no rollback for this branch. The names path and activeInHierarchy can
// be read but end in the refusal below.
void writeObjectField(Object& o, const std::string& name, const Json& v, ConsoleContext& ctx) {
  Transform& t = o.transform();
  if (name == "active" || name == "activeSelf") {
    if (!v.is_boolean()) ctx.fail("expected true or false");
    o.setActive(v.get<bool>());
  } else if (name == "name" || name == "tag") {
    if (!v.is_string()) ctx.fail("expected a string");
    name == "name" ? o.setName(v.get<std::string>()) : o.setTag(v.get<std::string>());
  } else if (name == "position" || name == "localPosition" || name == "scale") {
    Vec3 p;
    FieldCodec<Vec3>::read(p, v, ctx);
    if (name == "position") t.setPosition(p);
    else if (name == "localPosition") t.setLocalPosition(p);
    else t.setLocalScale(p);
  } else if (name == "rotation" || name == "localRotation") {
    Vec3 p;
    FieldCodec<Vec3>::read(p, v, ctx);
    name == "rotation" ? t.setEulerAngles(p) : t.setLocalEulerAngles(p);
  } else {
    throw Failure("'" + name + "' of an object cannot be set");
  }
}

}  // namespace

Object& resolveObject(Engine& e, std::string_view path) {
  if (path.empty()) throw Failure("no object path given");
  if (path[0] == '@') {
    std::string cls(path.substr(1));
    if (!TypeRegistry::global().find(cls)) throw Failure("no class named '" + cls + "'");
    Object* found = nullptr;
    e.forEachObject([&](Object& o) {
      // The visit goes on after a match, so the !found test is what keeps the first object.
      if (!found && o.findComponentByTypeName(cls)) found = &o;
    });
    if (!found) throw Failure("no object has a " + cls);
    return *found;
  }
  Object* o = e.find(path);
  if (!o) throw Failure("no object at '" + std::string(path) + "'");
  return *o;
}

Component& componentOf(Object& o, std::string_view typeName) {
  Component* c = o.findComponentByTypeName(typeName);
  if (!c) {
    // The registry is asked only to choose the message: a mistyped class name reads differently
    // from a known component this object lacks.
    if (!TypeRegistry::global().find(typeName))
      throw Failure("no component type named '" + std::string(typeName) + "'");
    throw Failure("object '" + o.path() + "' has no " + std::string(typeName));
  }
  return *c;
}

Json readField(Engine& e, Object& o, std::string_view component, std::string_view fieldPath) {
  auto parts = splitDots(fieldPath);
  Target at = walk(e, o, component, parts, parts.size() - 1);
  return readStep(e, at, parts.back());
}

void writeField(Engine& e, Object& o, std::string_view component, std::string_view fieldPath, const Json& value) {
  auto parts = splitDots(fieldPath);
  Target at = walk(e, o, component, parts, parts.size() - 1);
  const std::string& name = parts.back();
  ConsoleContext ctx(e, "field '" + name + "'");
  if (!at.component) {
    writeObjectField(*at.object, name, value, ctx);
    return;
  }
  const FieldInfo& f = fieldOf(*at.component, name);
  // Taken before the read, in the same JSON form that read() accepts, so it can be fed back if the
  // write fails.
  const Json before = f.write(at.component);
  try {
    f.read(at.component, value, ctx);
    // Stays inside the try, since a deferred function can still reject the value after read() has
    // returned.
    ctx.finish();
  } catch (...) {
    // Put the earlier value back, so a bad value changes nothing.
    try {
      ConsoleContext undo(e, "");
      f.read(at.component, before, undo);
      // The earlier value may defer work too, so the undo needs its own finish().
      undo.finish();
    } catch (...) {
    }
    // Rethrows the first error; one raised during the undo is dropped, so the reply tells what was
    // wrong with the new value.
    throw;
  }
}

// Removed components are left out, and one without type information is listed as "(unregistered)".
// Children are given by name, one level deep.
Json describeObject(const Object& o) {
  Json comps = Json::array(), kids = Json::array();
  for (auto& c : o.components())
    if (!c->removed()) comps.push_back(c->typeInfo() ? c->typeName() : std::string("(unregistered)"));
  for (std::size_t i = 0; i < o.childCount(); ++i) kids.push_back(o.child(i)->name());
  return {{"name", o.name()},
          {"path", o.path()},
          {"tag", o.tag()},
          {"active", o.activeSelf()},
          {"activeInHierarchy", o.activeInHierarchy()},
          {"components", comps},
          {"children", kids}};
}

}  // namespace sl::console_detail
