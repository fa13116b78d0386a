/*
 * Holds the parts of JSON field reading and writing that need no template, so the codecs in the
 * header stay thin. Values are checked and stored at once, while anything naming another object is
 * deferred through the load context until the objects exist. A bad value ends the load by an
 * exception from the context's fail(), which is why the code after a check can rely on it.
 */
#include <algorithm>
#include <iterator>

#include "platform/core/type_registry.h"
#include "platform/core/object.h"

namespace sl {
// The fallback is returned in a per-thread buffer, so that reference holds only until the next
// fallback on the same thread; copy it to keep it.
const std::string& typeNameOf(const TypeInfo* t, const char* fallback) {
  static thread_local std::string buf;
  if (t) return t->name;
  buf = fallback;
  return buf;
}
}  // namespace sl

namespace sl::codec_detail {

void fail(LoadContext& ctx, const std::string& what) {
  ctx.fail(what);
  throw std::logic_error(what);  // fail() always throws
}

void defer(LoadContext& ctx, std::function<void(LoadContext&)> fn) { ctx.defer(std::move(fn)); }

float number(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.fail("expected a number");
  return j.get<float>();
}

// The limits are inclusive, and maxN is cut to the four slots of Numbers so the loop below cannot
// write past them.
Numbers numbers(const Json& j, std::size_t minN, std::size_t maxN, LoadContext& ctx) {
  maxN = std::min<std::size_t>(maxN, std::size(Numbers{}.v));
  if (!j.is_array() || j.size() < minN || j.size() > maxN)
    ctx.fail("expected an array of " + std::to_string(minN) +
             (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers");
  Numbers n;
  for (auto& e : j) {
    if (!e.is_number()) ctx.fail("expected numbers in the array");
    n.v[n.count++] = e.get<float>();
  }
  return n;
}

// Both null and {"ref": null} give an empty path, which callers take as no reference; any other
// shape fails.
std::string refPath(const Json& j, LoadContext& ctx) {
  if (j.is_null()) return {};
  if (j.is_object() && j.contains("ref") && j["ref"].is_string()) return j["ref"].get<std::string>();
  if (j.is_object() && j.contains("ref") && j["ref"].is_null()) return {};
  fail(ctx, "expected {\"ref\": path} or null");
}

Object* resolve(LoadContext& ctx, const std::string& path) { return ctx.resolveObject(path); }

// The first match in component order wins. The test is passed in as a function, so a cast there
// also accepts derived types.
Component* componentOn(Object* o, const std::string& typeName, bool (*is)(Component*), LoadContext& ctx) {
  for (auto& c : o->components())
    if (is(c.get())) return c.get();
  fail(ctx, "object '" + o->path() + "' has no component of the field's type (" + typeName + ")");
}

Asset* asset(LoadContext& ctx, const std::string& path) { return ctx.loadAsset(path); }
void checkTemplate(LoadContext& ctx, const std::string& path) { ctx.checkTemplate(path); }

void readCalls(CallList& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) { v.calls.clear(); return; }
  if (!j.is_array()) ctx.fail("expected a list of calls");
  v.calls.clear();
  // Sized once, before the loop: the deferred functions below keep pointers into these elements,
  // so the list must not grow or shrink until they have run.
  v.calls.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& c = j[i];
    if (!c.is_object() || !c.contains("component") || !c.contains("method") || !c.contains("target"))
      ctx.fail("a call needs target, component and method");
    if (!c["component"].is_string() || !c["method"].is_string())
      ctx.fail("a call's component and method are names");
    BoundCall& bc = v.calls[i];
    bc.component = c["component"].get<std::string>();
    bc.method = c["method"].get<std::string>();
    const TypeInfo* t = TypeRegistry::global().find(bc.component);
    if (!t) ctx.fail("unknown component type '" + bc.component + "' in a call");
    const OperationInfo* op = t->operation(bc.method);
    if (!op) ctx.fail(bc.component + " has no operation '" + bc.method + "'");
    // A call without "arg" starts from a default Arg, and convertArg decides whether that suits
    // the operation's parameter.
    Arg raw = c.contains("arg") ? argFromJson(c["arg"]) : Arg{};
    if (!convertArg(raw, op->param, bc.arg))
      ctx.fail(bc.component + "." + bc.method + " takes " + paramKindName(op->param));
    std::string path;
    if (c["target"].is_string()) path = c["target"].get<std::string>();
    else path = refPath(c["target"], ctx);
    Ref<Object>* slot = &bc.target;
    std::string comp = bc.component;
    // The target may stand later in the file, so it is looked up after building. Path and
    // component name are captured by value because the locals are gone by then.
    ctx.defer([slot, path, comp](LoadContext& lc) {
      Object* o = lc.resolveObject(path);
      if (!o->findComponentByTypeName(comp))
        lc.fail("call target '" + path + "' has no " + comp);
      slot->reset(o);
    });
  }
}

Json writeCalls(const CallList& v) {
  Json a = Json::array();
  for (auto& c : v.calls) {
    Json e{{"target", c.target ? Json(c.target->path()) : Json()},
           {"component", c.component},
           {"method", c.method}};
    std::visit([&](auto&& x) {
      using X = std::decay_t<decltype(x)>;
      // An empty argument is left out rather than written as null, matching how readCalls treats a
      // missing key.
      if constexpr (!std::is_same_v<X, std::monostate>) e["arg"] = x;
    }, c.arg);
    a.push_back(e);
  }
  return a;
}

Json refJson(const Object* o) { return o ? Json{{"ref", o->path()}} : Json(); }

}  // namespace sl::codec_detail
