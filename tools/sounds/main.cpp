// sound_gen: writes every sound of the game into a content folder.
//
//   sound_gen CONTENT_DIR
#include <cstdio>
#include <string>

#include "sound_catalogue.h"

// Exits with 2 when the argument count is wrong, with 0 for --help and with 1 when generation
// fails.
int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: sound_gen CONTENT_DIR\n  writes CONTENT_DIR/sounds/*.ogg and the sound sets listing them\n");
    return argc == 2 ? 0 : 2;
  }
  std::string error;
  auto written = sl::soundgen::writeAllSounds(argv[1], error);
  std::size_t bytes = 0;
  // The list is printed before the error is checked, so a failed run still shows the sounds
  // finished before the failure. The error itself goes to stderr.
  for (const auto& s : written) {
    std::printf("%-16s %6.2f s %8zu bytes%s\n", s.name.c_str(), s.seconds, s.bytes, s.music ? "  (music)" : "");
    bytes += s.bytes;
  }
  if (!error.empty()) {
    std::fprintf(stderr, "sound_gen: %s\n", error.c_str());
    return 1;
  }
  std::printf("%zu sounds, %zu bytes", written.size(), bytes);
  for (const auto& set : sl::soundgen::soundSetNames()) std::printf(", %s", sl::soundgen::soundSetFile(set).c_str());
  std::printf("\n");
  return 0;
}
