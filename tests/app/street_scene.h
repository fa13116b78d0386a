#pragma once
// A small scene for the run tests: a camera looking at a red box on a
// ground plane under the sky, and a canvas with a green button at (200, 100)
// (canvas units from the bottom-left corner, which are window pixels at
// 1280 x 720) whose click writes "clicked" into the Status text; Escape
// (the UI's back) writes "back" there.
#include <filesystem>
#include <fstream>
#include <string>

namespace sl::test {

inline constexpr const char* kStreetScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 2, -10]},
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "Light"}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [400, 0, 400],
                                     "texture": "textures/checker.png", "textureScale": [0.25, 0.25]}]},
  {"name": "Box", "transform": {"position": [0, 2, 0]},
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 2, 2], "color": [0.9, 0.05, 0.05]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Status", "components": [
      {"type": "UiRect", "position": [0, 300], "size": [600, 60]},
      {"type": "Text", "text": "waiting", "fontSize": 40}]},
    {"name": "Go", "components": [
      {"type": "UiRect", "position": [-440, -260], "size": [300, 100]},
      {"type": "Image", "color": [0.05, 0.8, 0.05, 1]},
      {"type": "Button", "onClick": [{"target": {"ref": "Canvas/Status"}, "component": "Text",
                                      "method": "SetText", "arg": "clicked"}]}]},
    {"name": "Back", "components": [{"type": "BackAction",
      "onBack": [{"target": {"ref": "Canvas/Status"}, "component": "Text", "method": "SetText", "arg": "back"}]}]}
  ]}
]})";

// A content folder: the game's own content plus the street scene.
inline std::filesystem::path makeStreetContent(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  fs::copy(STUNTLINE_CONTENT_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["Street"]})";
  std::ofstream(dir / "scenes" / "Street.json") << kStreetScene;
  return dir;
}

}  // namespace sl::test
