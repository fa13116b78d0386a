#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("SL_RECORD_FILE");
  if (!out) return 2;
  // Write to a side file and rename, so a reader never sees half a record.
  std::string tmp = std::string(out) + ".part";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return 3;
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  return std::rename(tmp.c_str(), out) == 0 ? 0 : 4;
}
