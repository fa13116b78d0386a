#pragma once
// The models of the content folder, each file read once per run: every
// renderer and every scene load that names the same file shares one
// ModelData. Models live under content/models/ and are named relative to
// it ("folder/name.glb"). Used from the main loop only.
#include <map>
#include <string>

#include "platform/render/model.h"

namespace sl {

class ModelLibrary {
 public:
  static ModelLibrary& global();

  // The model at content/models/<path>, read on first use. nullptr with
  // the reason in `error` (naming the file) when it is missing, broken or
  // outside the models folder; a failure is not remembered, so a mended
  // file is read at the next try.
  ModelPtr load(const std::string& path, std::string* error = nullptr);
  // Forgets every model read so far (files changed on disk, tests).
  void clear();
  std::size_t size() const;

 private:
  std::map<std::string, ModelPtr> models_;  // by content folder and name
};

}  // namespace sl
