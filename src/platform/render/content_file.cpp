/*
 * Turns a content path into a full one and refuses it when its resolved form lies outside the
 * resolved root.
 */
#include "platform/render/content_file.h"

#include "platform/core/content.h"
#include "platform/core/engine.h"

namespace sl {

std::filesystem::path contentRoot() {
  return Engine::hasCurrent() ? Engine::current().content().root() : std::filesystem::path(STUNTLINE_CONTENT_DIR);
}

std::string contentFilePath(const std::string& path, const std::string& what, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::string();
  };
  if (path.empty()) return fail("no " + what + " path given");
  const std::filesystem::path root = contentRoot();
  std::filesystem::path p = path;
  if (p.is_relative()) p = root / p;
  std::error_code ec;
  // The weak form also accepts files that do not exist. The second call overwrites ec, so a
  // failure here is caught below by the empty canonicalRoot.
  const auto canonicalRoot = std::filesystem::weakly_canonical(root, ec);
  const auto full = std::filesystem::weakly_canonical(p, ec);
  const auto rel = full.lexically_relative(canonicalRoot);
  // "a/../b.png" resolves to "b.png" and passes; "../b.png" starts with ".." and fails, and "." is
  // the root itself.
  if (canonicalRoot.empty() || ec || rel.empty() || *rel.begin() == ".." || rel == ".")
    return fail(what + " path must be relative to the content folder and stay inside it: " + path);
  return full.string();
}

}  // namespace sl
