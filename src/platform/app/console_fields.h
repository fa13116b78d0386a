#pragma once
// Object paths and field access by name for the automation console.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sl {
class Engine;
class Object;
class Component;
using Json = nlohmann::json;
}  // namespace sl

namespace sl::console_detail {

// A command that cannot be carried out; the text goes into the reply.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An object by path from a scene root, or "@ClassName". Throws Failure.
Object& resolveObject(Engine& e, std::string_view path);
// The component of that type name on the object. Throws Failure.
Component& componentOf(Object& o, std::string_view typeName);
// Reads FIELD[.FIELD...] of a component ("Object" = the object itself).
Json readField(Engine& e, Object& o, std::string_view component, std::string_view fieldPath);
// Writes it; on a bad value nothing changes. Throws Failure.
void writeField(Engine& e, Object& o, std::string_view component, std::string_view fieldPath, const Json& value);
// Name, path, flags, components and children of an object.
Json describeObject(const Object& o);

}  // namespace sl::console_detail
