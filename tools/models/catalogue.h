#pragma once
// Every model and picture file the game ships, by its path under content/
// ("models/vehicles/sport.glb", "textures/road.png"), and how it is made.
#include <functional>
#include <string>
#include <vector>

#include "glb_writer.h"
#include "platform/render/image.h"

namespace sl::art {

struct ModelEntry {
  std::string path;
  std::function<GlbModel()> build;
};
struct PictureEntry {
  std::string path;
  std::function<Image()> build;
};

const std::vector<ModelEntry>& modelCatalogue();
const std::vector<PictureEntry>& pictureCatalogue();

// Writes every file of both catalogues under `contentDir`; returns the
// paths written, relative to it. Throws std::runtime_error.
std::vector<std::string> writeAll(const std::string& contentDir);

}  // namespace sl::art
