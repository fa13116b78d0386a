/*
 * Finds the content folder by testing places for scenes/index.json. A folder given by the caller
 * is the sole place tried; otherwise contentCandidates lists places relative to the executable and
 * the first match wins. Failure is an empty path plus a message in error.
 */
#include "game/content_lookup.h"

#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

// The path made absolute and free of "." and ".."; links are kept.
fs::path normal(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return (ec ? p : a).lexically_normal();
}

// Whether `p` lies inside `dir` (both resolved, links followed).
bool inside(const fs::path& p, const fs::path& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  // Resolving both paths first lets a link into the build folder count as inside it.
  const fs::path cp = fs::weakly_canonical(p, ec);
  if (ec) return false;
  const fs::path cd = fs::weakly_canonical(dir, ec);
  if (ec) return false;
  const fs::path rel = cp.lexically_relative(cd);
  // For /b/bin/app in /b the relative path is bin/app, so inside; for /c/app it is ../c/app, so
  // outside. An empty result means no relative path exists.
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

BuildTree thisBuild() { return {STUNTLINE_BUILD_DIR, STUNTLINE_SOURCE_CONTENT_DIR}; }

bool isContentFolder(const fs::path& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_regular_file(dir / "scenes" / "index.json", ec);
}

std::vector<fs::path> contentCandidates(const fs::path& executable, const BuildTree& build) {
  std::vector<fs::path> places;
  const fs::path exeDir = normal(executable).parent_path();
  places.push_back(exeDir / "content");
  places.push_back((exeDir / ".." / STUNTLINE_DATA_SUBDIR).lexically_normal());
  if (inside(executable, build.buildDir)) places.push_back(build.sourceContent);
  return places;
}

fs::path findContent(const fs::path& given, const fs::path& executable, const BuildTree& build, std::string& error) {
  if (!given.empty()) {
    const fs::path dir = normal(given);
    // A wrong given folder is an error, not a reason to fall back on another place.
    if (isContentFolder(dir)) return dir;
    error = "--content " + given.string() + ": no game content there (no scenes/index.json)";
    return {};
  }
  const std::vector<fs::path> places = contentCandidates(executable, build);
  for (const fs::path& p : places)
    if (isContentFolder(p)) return p;
  error = "no game content found; looked in";
  for (const fs::path& p : places) error += " " + p.string();
  error += " (give the folder with --content DIR)";
  return {};
}

}  // namespace game
