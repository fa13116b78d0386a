#pragma once
// Content under content/: object templates, data assets and scenes, all JSON
// in one shape (see SceneBuilder). Files are parsed once and cached for the
// run: a file changed on disk while the game runs is not read again.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/core/type_registry.h"

namespace sl {

class Content {
 public:
  // The content root: at first the source tree's content folder of this
  // build (tests and tools); a run of the game sets the root it found.
  Content();
  void setRoot(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }

  // Parses content/<path>.json (cached). Throws LoadError naming the file.
  const Json& json(const std::string& path);
  // The bytes of content/<file> (not cached; `file` keeps its extension).
  // Throws LoadError naming the file when it is missing or unreadable, or
  // when the path leaves the content root (absolute, or with "..").
  std::vector<std::uint8_t> readFile(const std::string& file) const;
  // Whether content/<path>.json is there (or put in memory). A file once
  // found is taken to stay for the run.
  bool exists(const std::string& path) const;
  // Adds an in-memory file (tests and generated content); it shadows the disk.
  void put(const std::string& path, Json value);
  void forget(const std::string& path);
  // For a process about to end: the parsed files are handed over to live as
  // long as the process (and are parsed again if asked for), so that the
  // operating system takes their memory back at once at exit instead of
  // the run freeing them node by node, which takes longer than many frames.
  void keepFilesUntilExit();

  // A data asset by path, loaded once. Throws LoadError.
  Asset* asset(const std::string& path);
  template <class T> T* asset(const std::string& path) { return dynamic_cast<T*>(asset(path)); }

  // Scenes in build order, from content/scenes/index.json ({"scenes": [...]}).
  const std::vector<std::string>& sceneNames();
  int sceneIndex(const std::string& name);
  std::string scenePath(const std::string& name) const { return "scenes/" + name; }

  // Builds detached object trees (no lifecycle yet). Throws LoadError; on an
  // error nothing is left built.
  std::vector<std::unique_ptr<Object>> buildScene(const std::string& name);
  std::unique_ptr<Object> buildTemplate(const std::string& path);

 private:
  std::filesystem::path root_;
  std::map<std::string, Json> files_;
  std::map<std::string, Json> overlays_;
  mutable std::set<std::string> onDisk_;  // paths exists() found on disk
  std::map<std::string, std::unique_ptr<Asset>> assets_;
  std::optional<std::vector<std::string>> scenes_;
};

// Builds objects from JSON. An object:
//   { "name": "...", "tag": "...", "active": true,
//     "transform": { "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z] },
//     "components": [ { "type": "ClassName", "enabled": true, "field": value, ... } ],
//     "children": [ object | { "template": "path", "name": ..., "position": ..., "rotation": ...,
//                              "scale": ..., "active": ..., "tag": ... } ] }
// A scene file: { "objects": [ object, ... ] }. A template file: one object.
// References: {"ref": "Top/Child"} from the top of the same file.
class SceneBuilder : public LoadContext {
 public:
  SceneBuilder(Content& content, std::string file);
  std::vector<std::unique_ptr<Object>> buildAll(const Json& objects);
  std::unique_ptr<Object> buildOne(const Json& object);

  void defer(std::function<void(LoadContext&)> fn) override;
  Object* resolveObject(const std::string& path) override;
  Asset* loadAsset(const std::string& path) override;
  void checkTemplate(const std::string& path) override;
  std::vector<std::uint8_t> readFile(const std::string& path) override;
  [[noreturn]] void fail(const std::string& what) override;

  // Reads the fields of a record (component or asset) from a JSON object.
  void readFields(Tracked* self, const TypeInfo& type, const Json& j, const std::set<std::string>& skip);

 private:
  std::unique_ptr<Object> build(const Json& j, const std::string& parentPath, int depth);
  void applyTransform(Object& o, const Json& t);
  void applyTransformKey(Object& o, const std::string& key, const Json& value);
  void addComponents(Object& o, const Json& list);
  void resolveAll();

  struct Deferred {
    std::function<void(LoadContext&)> fn;
    std::string objectPath, field;
  };
  Content& content_;
  std::string file_;
  std::string objectPath_, field_;
  std::vector<Object*> tops_;
  std::vector<Deferred> deferred_;
};

}  // namespace sl
