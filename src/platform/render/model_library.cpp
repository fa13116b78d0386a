/*
 * Reads glTF models on demand and hands out one shared, read-only copy per content root and path.
 * A request passes the path check, then the map, then the disk, and only a successful read is
 * stored.
 */
#include "platform/render/model_library.h"

#include <filesystem>

#include "platform/render/content_file.h"
#include "platform/render/gltf_reader.h"

namespace sl {

ModelLibrary& ModelLibrary::global() {
  static ModelLibrary lib;
  return lib;
}

ModelPtr ModelLibrary::load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> ModelPtr {
    if (error) *error = why;
    return nullptr;
  };
  std::string why;
  if (path.empty()) return fail("no model path given");
  const std::filesystem::path rel = std::filesystem::path(path).lexically_normal();
  // Normalising comes first so that a climb out shows as a leading "..": "a/../../b" becomes
  // "../b" and is refused, while "a/../b" becomes "b" and passes.
  if (rel.is_absolute() || rel.empty() || *rel.begin() == "..")
    return fail("model path must be relative to the models folder and stay inside it: " + path);
  // Known names are found without touching the disk: a level names the
  // same few models hundreds of times.
  const std::string key = contentRoot().string() + '\n' + path;
  if (auto it = models_.find(key); it != models_.end()) return it->second;
  const std::string full = contentFilePath("models/" + path, "model", &why);
  if (full.empty()) return fail(why);
  std::error_code ec;
  // With the error code argument, a file system error does not throw but counts as not found.
  if (!std::filesystem::is_regular_file(full, ec)) return fail("model models/" + path + ": file not found");
  ModelPtr model;
  try {
    ModelData data = readGltfFile(full);
    data.name = "models/" + path;
    model = std::make_shared<const ModelData>(std::move(data));
  } catch (const ModelError& e) {
    // The reader names the full path; the content-relative one reads better.
    std::string what = e.what();
    if (const std::string prefix = "model " + full; what.rfind(prefix, 0) == 0)
      what = "model models/" + path + what.substr(prefix.size());
    return fail(what);
  }
  return models_.emplace(key, std::move(model)).first->second;
}

void ModelLibrary::clear() {
  // Drops only the library's own references; a model still held elsewhere lives on.
  models_.clear();
}

std::size_t ModelLibrary::size() const {
  return models_.size();
}

}  // namespace sl
