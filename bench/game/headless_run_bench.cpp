// The headless game as a whole process, run as a player's machine would run
// it (each run with a fresh profile, offline, so that no network answers
// change the work):
//   - start-up: exec to the end of a run of one frame of the main menu;
//   - autoplay of the first Destruction level, exec to exit, as game seconds
//     of the level per second of wall time;
//   - the frame loop of that level alone, from the console's `stats` (the
//     main thread's CPU per frame, split by part), as game time per CPU time.
// Each figure is the median of RUNS runs (first argument, default 5). The
// executable is the one built beside this program, or the second argument
// (another build, to compare side by side).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  double wallSeconds = 0;
  std::string out;
  int status = -1;
};

// Runs the program with its standard output into a file; the wall time is
// from the spawn to the reaping.
Run runProcess(const std::vector<std::string>& args, const fs::path& outFile) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run r;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return r;
  }
  waitpid(pid, &r.status, 0);
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(outFile);
  std::stringstream ss;
  ss << in.rdbuf();
  r.out = ss.str();
  return r;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::vector<nlohmann::json> jsonLines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '{') {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded()) out.push_back(std::move(j));
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path exe = argc > 2 ? fs::path(argv[2]) : fs::path(STUNTLINE_EXE);
  const fs::path work = fs::temp_directory_path() / ("stuntline-headless-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  const fs::path out = work / "out.txt";
  const fs::path profile = work / "profile";
  auto fresh = [&] {
    fs::remove_all(profile);
    fs::create_directories(profile);
  };
  const std::vector<std::string> base = {exe.string(), "--headless", "--offline", "--profile", profile.string()};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = base;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };

  // The console script for the frame loop: the menus click themselves
  // through to the level, which loads and is played to its end. Every few
  // frames the script asks for the scene and the frame costs (counted since
  // the last ask); the windows wholly inside the level are summed.
  const fs::path script = work / "frames.txt";
  {
    std::ofstream s(script);
    for (int i = 0; i < 2000; ++i) s << "frames 5\nscene\nstats\n";
  }
  std::vector<double> startup, autoplay, frameLoop, frameMicros;
  bool failed = false;
  for (int i = 0; i < runs && !failed; ++i) {
    fresh();
    Run s = runProcess(with({"--scene", "MainMenu", "--frames", "1"}), out);
    if (s.status != 0) failed = true;
    startup.push_back(s.wallSeconds * 1e3);

    fresh();
    Run a = runProcess(with({"--autoplay"}), out);
    double levelSeconds = 0;
    for (const auto& j : jsonLines(a.out))
      if (j.contains("outcome")) levelSeconds = j.value("game_seconds", 0.0);
    if (a.status != 0 || levelSeconds <= 0) failed = true;
    autoplay.push_back(levelSeconds / a.wallSeconds);

    fresh();
    Run f = runProcess(with({"--autoplay", "--script", script.string()}), out);
    std::string scene, before;
    double frames = 0, micros = 0;
    nlohmann::json split = nlohmann::json::object();
    for (const auto& j : jsonLines(f.out)) {
      if (!j.contains("value") || !j["value"].is_object()) continue;
      const nlohmann::json& v = j["value"];
      if (v.contains("name") && v.contains("roots")) {
        before = scene;
        scene = v["name"].get<std::string>();
      } else if (v.contains("cpuMicrosPerFrame") && scene == "GamePlay" && before == "GamePlay") {
        const double n = v["frames"].get<double>();
        for (auto& [part, us] : v["cpuMicrosPerFrame"].items()) {
          micros += us.get<double>() * n;
          split[part] = split.value(part, 0.0) + us.get<double>() * n;
        }
        frames += n;
      }
    }
    if (frames < 600) {
      failed = true;
      break;
    }
    frameMicros.push_back(micros / frames);
    frameLoop.push_back((1e6 / 60.0) / (micros / frames));
    if (i == runs - 1) {
      for (auto& [part, us] : split.items()) us = us.get<double>() / frames;
      std::cout << "frame split (us CPU per frame, last run, " << frames << " frames): " << split.dump() << "\n";
    }
  }
  fs::remove_all(work);
  if (failed) {
    std::cerr << "a run failed (the level was not reached, or a run ended with an error)\n";
    return 1;
  }
  std::printf("runs: %d (medians)\n", runs);
  std::printf("start-up to the first MainMenu frame (exec to exit): %.1f ms\n", median(startup));
  std::printf("autoplay of Destruction level 1 (exec to exit): %.0fx real time\n", median(autoplay));
  std::printf("its frame loop alone: %.1f us CPU per frame, %.0fx real time\n", median(frameMicros), median(frameLoop));
  return 0;
}
