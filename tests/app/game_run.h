#pragma once
// Runs the stuntline executable with a console script on standard input and
// collects its exit code and its JSON replies. STUNTLINE_EXE names the
// executable (set by the test's CMake target).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sl::test {

struct Result {
  int exitCode = -1;
  std::vector<nlohmann::json> replies;
  std::string out;
  std::string err;  // what the run wrote to stderr (its log lines among it)
};

// Runs the game with `args`, feeding `script` on stdin; stderr is kept apart.
// `env` goes before the command ("NAME=value ...").
inline Result runGame(const std::string& args, const std::string& script, const std::string& env = "") {
  std::filesystem::path in = std::filesystem::temp_directory_path() / ("sl-script-" + std::to_string(getpid()) + ".txt");
  {
    FILE* f = std::fopen(in.c_str(), "w");
    std::fputs(script.c_str(), f);
    std::fclose(f);
  }
  const std::filesystem::path errFile = std::filesystem::path(in).replace_extension(".err");
  std::string cmd = env + (env.empty() ? "" : " ") + "'" + STUNTLINE_EXE + "' " + args + " < '" + in.string() + "' 2>'" +
                    errFile.string() + "'";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::size_t start = 0;
  while (start < r.out.size()) {
    auto end = r.out.find('\n', start);
    r.replies.push_back(nlohmann::json::parse(r.out.substr(start, end - start), nullptr, false));
    start = end == std::string::npos ? r.out.size() : end + 1;
  }
  std::filesystem::remove(in);
  if (FILE* e = std::fopen(errFile.c_str(), "r")) {
    while (std::size_t n = std::fread(buf, 1, sizeof buf, e)) r.err.append(buf, n);
    std::fclose(e);
  }
  std::filesystem::remove(errFile);
  return r;
}

}  // namespace sl::test
