#pragma once
// Files of the content folder that the renderer reads (pictures, models).
#include <filesystem>
#include <string>

namespace sl {

// The content folder of the running engine (the build's content folder
// when no engine runs, as in tool and unit-test code).
std::filesystem::path contentRoot();

// The full path of `path` (relative to the content folder), or empty with
// the reason in `error` when `path` is empty or leads outside the content
// folder (links and ".." are resolved first). `what` names the kind of
// file in the reason ("picture", "model").
std::string contentFilePath(const std::string& path, const std::string& what, std::string* error = nullptr);

}  // namespace sl
