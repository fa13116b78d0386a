#pragma once
// Where a run of the game finds its content (scenes, templates, settings,
// models, sounds): the folder given with --content, else the first of
//   1. content/ next to the executable (an unpacked game folder),
//   2. share/stuntline under the install prefix the executable sits in
//      (PREFIX/bin/stuntline reads PREFIX/share/stuntline),
//   3. the source tree's content/ when the executable is one of its build,
// that holds a scene list (scenes/index.json).
#include <filesystem>
#include <string>
#include <vector>

namespace game {

// A build of the source tree: where it builds, and the tree's content.
struct BuildTree {
  std::filesystem::path buildDir;
  std::filesystem::path sourceContent;
};
// The build this executable was made by.
BuildTree thisBuild();

// True when `dir` holds a content scene list.
bool isContentFolder(const std::filesystem::path& dir);

// The places tried for an executable at `executable`, in order.
std::vector<std::filesystem::path> contentCandidates(const std::filesystem::path& executable, const BuildTree& build);

// The content folder: `given` when it is not empty (an error when it holds
// no content), else the first candidate that holds content. Empty with
// `error` set when there is none.
std::filesystem::path findContent(const std::filesystem::path& given, const std::filesystem::path& executable,
                                  const BuildTree& build, std::string& error);

}  // namespace game
