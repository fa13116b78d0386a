/*
 * Loads JSON content from a root folder and builds assets, scenes and object templates from it.
 * Content keeps the parsed files and the finished assets, with overlays put in by code taking
 * precedence over files. SceneBuilder turns one file's JSON into an object tree: it first creates
 * objects and reads their fields, collecting references as deferred functions, then resolves these
 * against the file's top-level objects. While it works it tracks the current object path and
 * field, so a LoadError can say where the fault lies.
 */
#include "platform/core/content.h"

#include <fstream>
#include <optional>

#include "platform/core/log.h"

namespace sl {

#ifndef STUNTLINE_CONTENT_DIR
#define STUNTLINE_CONTENT_DIR "content"
#endif

namespace {
enum class ReadResult { Ok, Missing, Unreadable };

// The whole of a regular file, read at once into a buffer sized from the
// file's length (a file that grows meanwhile is read to its end).
template <class Buffer>
ReadResult readWhole(const std::filesystem::path& p, Buffer& out) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(p, ec);
  // A path that exists but gives no size, such as a folder, is reported as unreadable rather than
  // missing.
  if (ec) return std::filesystem::exists(p, ec) ? ReadResult::Unreadable : ReadResult::Missing;
  std::ifstream in(p, std::ios::binary);
  if (!in) return ReadResult::Missing;
  out.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  std::size_t have = static_cast<std::size_t>(in.gcount());
  // A short first read has already ended the stream and skips this loop. Otherwise peek() tells
  // whether the file grew; with 1000 bytes read the buffer becomes 1000 + 4096 + 500 = 5596.
  while (in && in.peek() != std::ifstream::traits_type::eof()) {
    out.resize(have + 4096 + have / 2);
    in.read(reinterpret_cast<char*>(out.data()) + have, static_cast<std::streamsize>(out.size() - have));
    have += static_cast<std::size_t>(in.gcount());
  }
  if (in.bad()) return ReadResult::Unreadable;
  // Cuts off the unused end of the buffer, also when the file turned out shorter than its stated
  // size.
  out.resize(have);
  return ReadResult::Ok;
}
}  // namespace

Content::Content() : root_(STUNTLINE_CONTENT_DIR) {}

// Forgets all that came from the old folder but keeps the overlays. Assets are destroyed here, so
// pointers obtained from asset() must not be used afterwards.
void Content::setRoot(std::filesystem::path root) {
  root_ = std::move(root);
  files_.clear();
  onDisk_.clear();
  assets_.clear();
  scenes_.reset();
}

// Looks in the overlays, then among the parsed files, then on disk. The reference points into a
// map, so loading further files leaves it valid; replacing or forgetting the entry does not.
const Json& Content::json(const std::string& path) {
  if (auto it = overlays_.find(path); it != overlays_.end()) return it->second;
  if (auto it = files_.find(path); it != files_.end()) return it->second;
  const std::string file = path + ".json";
  std::string text;
  switch (readWhole(root_ / file, text)) {
    case ReadResult::Ok: break;
    case ReadResult::Missing: throw LoadError(file, "", "", "file not found under " + root_.string());
    case ReadResult::Unreadable: throw LoadError(file, "", "", "the file could not be read");
  }
  // With exceptions turned off the parser returns a discarded value for bad input, which becomes a
  // LoadError naming the file.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) throw LoadError(file, "", "", "not valid JSON");
  return files_.emplace(path, std::move(j)).first->second;
}

std::vector<std::uint8_t> Content::readFile(const std::string& file) const {
  const std::filesystem::path rel(file);
  // Judged from the path's text alone: "sounds/Click.ogg" passes, while "/a.ogg", "../a.ogg" and
  // an empty path are refused before the disk is touched. The root name test also catches Windows
  // paths such as "C:a.ogg", which count as relative.
  bool inside = !file.empty() && rel.is_relative() && !rel.has_root_name();
  for (const auto& part : rel)
    if (part == "..") inside = false;
  if (!inside) throw LoadError(file, "", "", "not a path inside the content folder");
  std::vector<std::uint8_t> bytes;
  switch (readWhole(root_ / rel, bytes)) {
    case ReadResult::Ok: break;
    case ReadResult::Missing: throw LoadError(file, "", "", "file not found under " + root_.string());
    case ReadResult::Unreadable: throw LoadError(file, "", "", "the file could not be read");
  }
  return bytes;
}

// Only a yes is remembered; a missing file is looked for again on the next call. A yes does not
// mean that the JSON is valid, as nothing is parsed here.
bool Content::exists(const std::string& path) const {
  if (overlays_.count(path) || files_.count(path) || onDisk_.count(path)) return true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(root_ / (path + ".json"), ec)) return false;
  // Template references are checked at every copy of a template naming them.
  onDisk_.insert(path);
  return true;
}

void Content::put(const std::string& path, Json value) {
  overlays_[path] = std::move(value);
  // The asset built from the former value is destroyed, so the next asset() call builds it anew
  // and older pointers to it end here.
  assets_.erase(path);
  if (path == "scenes/index") scenes_.reset();
}

void Content::keepFilesUntilExit() {
  // Reachable from here to the end, so not a leak to a leak checker.
  static auto* kept = new std::vector<std::map<std::string, Json>>();
  kept->push_back(std::move(files_));
  // A moved-from map is valid but its content is unspecified; clearing makes it surely empty, so
  // later json() calls read the files again.
  files_.clear();
}

void Content::forget(const std::string& path) {
  overlays_.erase(path);
  files_.erase(path);
  onDisk_.erase(path);
  assets_.erase(path);
}

// Builds an asset on first request and returns the same pointer from then on. Content owns it;
// callers only borrow it.
Asset* Content::asset(const std::string& path) {
  if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
  const Json& j = json(path);
  const std::string file = path + ".json";
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    throw LoadError(file, "", "type", "a data asset names its type");
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* t = TypeRegistry::global().find(typeName);
  if (!t || !t->isAsset) throw LoadError(file, "", "type", "unknown data asset type '" + typeName + "'");
  std::unique_ptr<Asset> a = t->createAsset();
  a->type_ = t;
  a->path_ = path;
  SceneBuilder b(*this, file);
  b.readFields(a.get(), *t, j, {"type"});
  Asset* raw = a.get();
  // Stored only after its fields were read, so a failed load leaves no half-filled asset behind
  // and the next request tries again.
  assets_[path] = std::move(a);
  return raw;
}

const std::vector<std::string>& Content::sceneNames() {
  if (!scenes_) {
    // The list exists before the index is read, so a failed read logs once and leaves it empty
    // instead of retrying on every call. setRoot() or a new "scenes/index" overlay resets it.
    scenes_.emplace();
    try {
      const Json& j = json("scenes/index");
      if (j.contains("scenes") && j["scenes"].is_array())
        for (auto& n : j["scenes"])
          if (n.is_string()) scenes_->push_back(n.get<std::string>());
    } catch (const LoadError& e) {
      Log::error(std::string("scene list: ") + e.what());
    }
  }
  return *scenes_;
}

// Gives the position in the scene list, the first one for a repeated name, or -1 for an unknown
// name.
int Content::sceneIndex(const std::string& name) {
  const auto& n = sceneNames();
  for (std::size_t i = 0; i < n.size(); ++i)
    if (n[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::unique_ptr<Object>> Content::buildScene(const std::string& name) {
  const std::string path = scenePath(name);
  const Json& j = json(path);
  SceneBuilder b(*this, path + ".json");
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    b.fail("a scene file holds {\"objects\": [...]}");
  return b.buildAll(j["objects"]);
}

std::unique_ptr<Object> Content::buildTemplate(const std::string& path) {
  const Json& j = json(path);
  SceneBuilder b(*this, path + ".json");
  return b.buildOne(j);
}

// ---- SceneBuilder ------------------------------------------------------------

namespace {
constexpr int kMaxTemplateDepth = 24;
// Counted per thread rather than per builder, because each nested template copy gets a builder of
// its own.
thread_local int t_templateDepth = 0;
// Objects nested in objects, counted through template copies too. Far above
// what any scene needs; it keeps a broken or hostile file from running the
// builder (and every tree walk after it) out of stack.
constexpr int kMaxObjectDepth = 256;
thread_local int t_objectDepth = 0;

// Counts one level of nesting for as long as it lives, also when an exception unwinds the build. A
// copy would count down twice, hence no copying.
struct DepthScope {
  DepthScope() { ++t_objectDepth; }
  ~DepthScope() { --t_objectDepth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};
}  // namespace

SceneBuilder::SceneBuilder(Content& content, std::string file) : content_(content), file_(std::move(file)) {}

// Reports whatever objectPath_ and field_ hold at the moment, so code that can fail sets them
// first.
void SceneBuilder::fail(const std::string& what) { throw LoadError(file_, objectPath_, field_, what); }

namespace {
[[noreturn]] void failWith(SceneBuilder& b, const std::string& what) {
  b.fail(what);
  throw std::logic_error(what);  // fail() always throws
}
}  // namespace

// The current position is stored with the function, so an error found later still names the field
// that held the reference.
void SceneBuilder::defer(std::function<void(LoadContext&)> fn) {
  deferred_.push_back({std::move(fn), objectPath_, field_});
}

// Splits off the first name and leaves the rest to that object: "Car/Body/Wheel" finds the
// top-level "Car" and asks it for "Body/Wheel". When several top-level objects share the name, the
// next is tried if the rest is not found.
Object* SceneBuilder::resolveObject(const std::string& path) {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Object* top : tops_) {
    if (top->name() != head) continue;
    if (slash == std::string::npos) return top;
    if (Object* o = top->find(std::string_view(path).substr(slash + 1))) return o;
  }
  failWith(*this, "no object at '" + path + "' in this file");
}

Asset* SceneBuilder::loadAsset(const std::string& path) {
  try {
    return content_.asset(path);
  } catch (const LoadError& e) {
    // Wraps the asset's own error, so the message names both the field that asked for it and the
    // cause inside the asset.
    failWith(*this, std::string("asset '") + path + "': " + e.what());
  }
}

std::vector<std::uint8_t> SceneBuilder::readFile(const std::string& path) {
  try {
    return content_.readFile(path);
  } catch (const LoadError& e) {
    failWith(*this, "file '" + path + "': " + e.detail);
  }
}

void SceneBuilder::checkTemplate(const std::string& path) {
  if (!content_.exists(path)) fail("no template '" + path + "'");
}

// All top-level objects are built before any reference is resolved, so objects can refer to one
// another in either direction.
std::vector<std::unique_ptr<Object>> SceneBuilder::buildAll(const Json& objects) {
  std::vector<std::unique_ptr<Object>> out;
  if (!objects.is_array()) fail("expected a list of objects");
  for (auto& j : objects) {
    out.push_back(build(j, "", 0));
    tops_.push_back(out.back().get());
  }
  resolveAll();
  return out;
}

std::unique_ptr<Object> SceneBuilder::buildOne(const Json& object) {
  auto o = build(object, "", 0);
  tops_.push_back(o.get());
  resolveAll();
  return o;
}

void SceneBuilder::resolveAll() {
  // A deferred function must not defer another one: adding to deferred_ during this loop would
  // invalidate its iteration.
  for (auto& d : deferred_) {
    objectPath_ = d.objectPath;
    field_ = d.field;
    d.fn(*this);
  }
  deferred_.clear();
  objectPath_.clear();
  field_.clear();
}

void SceneBuilder::applyTransform(Object& o, const Json& t) {
  if (!t.is_object()) fail("transform must be an object");
  std::string saved = field_;
  for (auto& [k, v] : t.items()) {
    field_.assign("transform.").append(k);
    applyTransformKey(o, k, v);
  }
  // Put back for the caller, which set it to the key it was reading.
  field_ = saved;
}

void SceneBuilder::applyTransformKey(Object& o, const std::string& k, const Json& v) {
  Transform& tr = o.transform();
  if (k == "position") { Vec3 p; FieldCodec<Vec3>::read(p, v, *this); tr.setLocalPosition(p); }
  else if (k == "rotation") { Quat q; FieldCodec<Quat>::read(q, v, *this); tr.setLocalRotation(q); }
  else if (k == "scale") { Vec3 sc; FieldCodec<Vec3>::read(sc, v, *this); tr.setLocalScale(sc); }
  else fail("unknown transform key");
}

// Keys in `skip` are handled by the caller; any other key must be a registered field, so a
// misspelt name fails the load instead of being ignored.
void SceneBuilder::readFields(Tracked* self, const TypeInfo& type, const Json& j, const std::set<std::string>& skip) {
  for (auto& [k, v] : j.items()) {
    if (skip.count(k)) continue;
    field_ = k;
    const FieldInfo* f = type.field(k);
    if (!f) fail(type.name + " has no field '" + k + "'");
    f->read(self, v, *this);
  }
  field_.clear();
}

void SceneBuilder::addComponents(Object& o, const Json& list) {
  if (!list.is_array()) fail("components must be a list");
  for (auto& cj : list) {
    field_.clear();
    const auto type = cj.is_object() ? cj.find("type") : cj.end();
    if (type == cj.end() || !type->is_string()) {
      field_ = "components";
      fail("a component names its type");
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* t = TypeRegistry::global().find(typeName);
    if (!t || t->isAsset) {
      field_ = "components";
      fail("unknown component type '" + typeName + "'");
    }
    std::unique_ptr<Component> c = TypeRegistry::global().createComponent(typeName);
    if (const auto enabled = cj.find("enabled"); enabled != cj.end()) {
      field_.assign(typeName).append(".enabled");
      if (!enabled->is_boolean()) fail("expected true or false");
      // The component has no object yet, so this only sets the flag and the engine is not told.
      c->setEnabled(enabled->get<bool>());
    }
    Component* raw = c.get();
    o.addComponent(std::move(c), false);
    // The JSON library keeps object keys sorted, so fields are read in alphabetical order and not
    // in the order of the file. A field's reader must not count on another having run.
    for (auto& [k, v] : cj.items()) {
      if (k == "type" || k == "enabled") continue;
      field_.assign(typeName).append(".").append(k);
      const FieldInfo* f = t->field(k);
      if (!f) fail(typeName + " has no field '" + k + "'");
      f->read(raw, v, *this);
    }
    field_.clear();
  }
}

// Builds one object and, by recursion, its children. The order is: base object or template copy,
// name, simple keys, components, then children. References found on the way are only deferred; the
// outermost call's caller resolves them.
std::unique_ptr<Object> SceneBuilder::build(const Json& j, const std::string& parentPath, int depth) {
  // The keys the builder looks at first, found in one walk over the object.
  const Json* tmpl = nullptr;
  const Json* nameKey = nullptr;
  const Json* components = nullptr;
  const Json* children = nullptr;
  if (j.is_object())
    for (auto& [k, v] : j.items()) {
      if (k == "template") tmpl = &v;
      else if (k == "name") nameKey = &v;
      else if (k == "components") components = &v;
      else if (k == "children") children = &v;
    }
  // A template copy is one object with the template's root: that root counts.
  std::optional<DepthScope> nesting;
  if (!tmpl) nesting.emplace();
  // Level 256 still passes and 257 fails, since this object was counted just above.
  if (t_objectDepth > kMaxObjectDepth) {
    objectPath_ = parentPath;
    field_ = "children";
    fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  }
  if (!j.is_object()) {
    objectPath_ = parentPath;
    field_.clear();
    fail("an object must be a JSON object");
  }
  std::unique_ptr<Object> o;
  std::string name;
  const bool named = nameKey && nameKey->is_string();
  if (tmpl) {
    // A copy of another template, with optional overrides.
    if (!tmpl->is_string()) { objectPath_ = parentPath; field_ = "template"; fail("template is a path"); }
    const std::string& tpath = tmpl->get_ref<const std::string&>();
    objectPath_ = parentPath;
    field_ = "template";
    // Also ends a template that copies itself. Copies nested 24 deep pass; the 25th fails.
    if (t_templateDepth >= kMaxTemplateDepth) fail("templates nest too deep");
    if (!content_.exists(tpath)) fail("no template '" + tpath + "'");
    ++t_templateDepth;
    try {
      // A separate builder resolves the template's references among its own objects, under the
      // names they have in its file, and its errors name that file. This is done before the copy
      // is renamed below.
      SceneBuilder inner(content_, tpath + ".json");
      o = inner.buildOne(content_.json(tpath));
    } catch (...) {
      // Without this a failed copy would leave the thread's count raised and later loads would
      // reach the limit too early.
      --t_templateDepth;
      throw;
    }
    --t_templateDepth;
    // A copy without a name of its own keeps the name of the template's root.
    name = named ? nameKey->get_ref<const std::string&>() : o->name();
  } else {
    name = named ? nameKey->get_ref<const std::string&>() : std::string("Object");
    o = std::make_unique<Object>(name);
  }
  o->setName(name);
  const std::string myPath = parentPath.empty() ? name : parentPath + "/" + name;
  objectPath_ = myPath;
  field_.clear();

  // Keys arrive sorted, so "transform" comes after "position", "rotation" and "scale" and wins
  // when an object gives both forms.
  for (auto& [k, v] : j.items()) {
    if (k == "name" || k == "template" || k == "children" || k == "components") continue;
    field_ = k;
    if (k == "tag") {
      if (!v.is_string()) fail("expected a string");
      o->setTag(v.get<std::string>());
    } else if (k == "active") {
      if (!v.is_boolean()) fail("expected true or false");
      o->activeSelf_ = v.get<bool>();
    } else if (k == "transform") {
      applyTransform(*o, v);
    } else if (k == "position" || k == "rotation" || k == "scale") {
      field_.assign("transform.").append(k);
      applyTransformKey(*o, k, v);
    } else {
      fail("unknown object key");
    }
  }
  field_.clear();
  // On a template copy, extra components come after the template's own.
  if (components) addComponents(*o, *components);
  if (children) {
    if (!children->is_array()) { objectPath_ = myPath; field_ = "children"; fail("children must be a list"); }
    for (auto& cj : *children) {
      auto child = build(cj, myPath, depth + 1);
      // The child is complete with its own descendants before it is linked. On a template copy it
      // follows the children the template brought.
      child->parent_ = o.get();
      o->children_.push_back(std::move(child));
    }
  }
  // Building the children moved objectPath_ on to them; this returns it to the present object.
  objectPath_ = myPath;
  return o;
}

}  // namespace sl
