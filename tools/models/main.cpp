// Writes the game's model and picture files: stuntline-art [CONTENT_DIR]
// (default: the source tree's content folder). Run by scripts/gen_assets.sh.
#include <cstdio>
#include <exception>
#include <string>

#include "catalogue.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0)) {
    std::fprintf(stderr, "usage: stuntline-art [CONTENT_DIR]\n");
    return 2;
  }
  const std::string dir = argc == 2 ? argv[1] : STUNTLINE_CONTENT_DIR;
  try {
    for (const std::string& path : sl::art::writeAll(dir)) std::printf("wrote %s/%s\n", dir.c_str(), path.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stuntline-art: %s\n", e.what());
    return 1;
  }
  return 0;
}
