// bench_stunt_level: the stunt-level workload in its modes, side by side.
//
//   bench_stunt_level [--colliders N[,N...] | --boxes N --coins N] [--steps N]
//                     [--repeat R] [--modes M[,M...]]
//
// Sizes: --colliders N builds a level of N colliders (one box for every five
// coins); --boxes and --coins set both counts. Default: 200 boxes and 1,000
// coins, 30,000 steps of 0.02 s, 3 repeats, modes direct, engine and
// engine-fixed (the engine with the level's colliders marked fixed); layer
// is the engine's physics world without scene objects.
//
// For each size the modes run in turn, R times (the order turns each time),
// and every mode's result is checked against direct's: the coin entries and
// exits, respawns and final position must agree (stunt::agree; "identical"
// says whether they matched to the last bit, as they should). One JSON line
// per mode and size gives the results and the median CPU time per step, one
// more the ratios to direct; a table closes the run, with how the cost per
// step grows from the smallest size to the largest (the exponent k of N^k).
// Exits with 1 when any mode disagrees with direct.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "stunt_level.h"

namespace {

struct Size {
  int boxes = 200, coins = 1000;
  int colliders() const { return boxes + coins; }
};

struct Options {
  std::vector<Size> sizes;
  long steps = 30000;
  int repeat = 3;
  std::vector<std::string> modes{"direct", "engine", "engine-fixed"};
};

int usage(const char* argv0, const std::string& why) {
  std::fprintf(stderr,
               "%s\nusage: %s [--colliders N[,N...] | --boxes N --coins N] [--steps N] [--repeat R]\n"
               "       [--modes M[,M...]]   (modes: direct, engine, engine-fixed, layer)\n",
               why.c_str(), argv0);
  return 2;
}

bool parseCount(const std::string& s, long min, long max, long& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ',');) out.push_back(part);
  return out;
}

bool knownMode(const std::string& m) {
  return m == "direct" || m == "engine" || m == "engine-fixed" || m == "layer";
}

stunt::Result run(const std::string& mode, const stunt::Level& level, long steps) {
  if (mode == "direct") return stunt::runDirect(level, steps);
  if (mode == "engine") return stunt::runEngine(level, steps, false);
  if (mode == "engine-fixed") return stunt::runEngine(level, steps, true);
  return stunt::runLayer(level, steps);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  long boxes = -1, coins = -1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return usage(argv[0], "missing value after " + arg);
    std::string value = argv[++i];
    long v = 0;
    if (arg == "--colliders") {
      for (const std::string& part : split(value)) {
        if (!parseCount(part, 2, 1000000, v)) return usage(argv[0], "bad collider count: " + part);
        int b = static_cast<int>((v + 3) / 6);
        opt.sizes.push_back({b, static_cast<int>(v) - b});
      }
    } else if (arg == "--boxes") {
      if (!parseCount(value, 0, 1000000, boxes)) return usage(argv[0], "bad box count: " + value);
    } else if (arg == "--coins") {
      if (!parseCount(value, 0, 1000000, coins)) return usage(argv[0], "bad coin count: " + value);
    } else if (arg == "--steps") {
      if (!parseCount(value, 1, 100000000, opt.steps)) return usage(argv[0], "bad step count: " + value);
    } else if (arg == "--repeat") {
      if (!parseCount(value, 1, 1000, v)) return usage(argv[0], "bad repeat count: " + value);
      opt.repeat = static_cast<int>(v);
    } else if (arg == "--modes") {
      opt.modes = split(value);
      for (const std::string& m : opt.modes)
        if (!knownMode(m)) return usage(argv[0], "unknown mode: " + m);
      if (opt.modes.empty()) return usage(argv[0], "no mode given");
    } else {
      return usage(argv[0], "unknown argument: " + arg);
    }
  }
  if (boxes >= 0 || coins >= 0) {
    if (!opt.sizes.empty()) return usage(argv[0], "--colliders and --boxes/--coins exclude each other");
    opt.sizes.push_back({static_cast<int>(std::max(boxes, 0L)), static_cast<int>(std::max(coins, 0L))});
  }
  if (opt.sizes.empty()) opt.sizes.push_back({});

  const std::size_t nModes = opt.modes.size();
  // The yardstick's index (nModes when it is not run: no ratios, no checks).
  const std::size_t d =
      static_cast<std::size_t>(std::find(opt.modes.begin(), opt.modes.end(), "direct") - opt.modes.begin());
  const bool haveDirect = d < nModes;
  // Per size: the median CPU seconds per step of each mode, and whether all agreed.
  std::vector<std::vector<double>> perStep(opt.sizes.size(), std::vector<double>(nModes, 0));
  std::vector<bool> agreed(opt.sizes.size(), true), identical(opt.sizes.size(), true);
  bool allAgree = true;

  for (std::size_t s = 0; s < opt.sizes.size(); ++s) {
    const Size& size = opt.sizes[s];
    const stunt::Level level = stunt::makeLevel(size.boxes, size.coins);
    std::vector<std::vector<double>> cpu(nModes);
    std::vector<stunt::Result> last(nModes);
    for (int r = 0; r < opt.repeat; ++r) {
      std::vector<stunt::Result> got(nModes);
      for (std::size_t k = 0; k < nModes; ++k) {
        std::size_t m = (k + static_cast<std::size_t>(r)) % nModes;
        got[m] = run(opt.modes[m], level, opt.steps);
        cpu[m].push_back(got[m].cpuSeconds);
      }
      for (std::size_t m = 0; haveDirect && m < nModes; ++m) {
        std::string why;
        if (m == d) continue;
        if (!stunt::sameOutcome(got[d], got[m])) identical[s] = false;
        if (stunt::agree(got[d], got[m], why)) continue;
        agreed[s] = allAgree = false;
        std::printf("{\"workload\":\"stunt-level\",\"colliders\":%d,\"repeat\":%d,\"mode\":\"%s\","
                    "\"disagrees_with_direct\":\"%s\"}\n",
                    size.colliders(), r + 1, opt.modes[m].c_str(), why.c_str());
      }
      last = got;
    }
    for (std::size_t m = 0; m < nModes; ++m) {
      const stunt::Result& x = last[m];
      perStep[s][m] = median(cpu[m]) / static_cast<double>(opt.steps);
      std::printf("{\"workload\":\"stunt-level\",\"boxes\":%d,\"coins\":%d,\"colliders\":%d,\"mode\":\"%s\","
                  "\"steps\":%ld,\"repeats\":%d,\"trigger_entries\":%ld,\"trigger_exits\":%ld,"
                  "\"airborne_steps\":%ld,\"respawns\":%ld,\"position\":[%.4f,%.4f,%.4f],\"path\":\"%016llx\","
                  "\"cpu_seconds_median\":%.4f,\"us_per_step\":%.2f}\n",
                  size.boxes, size.coins, size.colliders(), opt.modes[m].c_str(), x.steps, opt.repeat,
                  x.entries, x.exits, x.airborne, x.respawns, x.position.x, x.position.y, x.position.z,
                  static_cast<unsigned long long>(x.path),
                  median(cpu[m]), perStep[s][m] * 1e6);
    }
    if (haveDirect) {
      std::printf("{\"workload\":\"stunt-level\",\"colliders\":%d,\"agree\":%s,\"identical\":%s",
                  size.colliders(), agreed[s] ? "true" : "false", identical[s] ? "true" : "false");
      for (std::size_t m = 0; m < nModes; ++m)
        if (m != d)
          std::printf(",\"%s_over_direct\":%.3f", opt.modes[m].c_str(), perStep[s][m] / perStep[s][d]);
      std::printf("}\n");
    }
    std::fflush(stdout);
  }

  // The table: µs per step for each mode, the ratios to direct, agreement.
  std::printf("\nstunt level, %ld steps, median of %d runs (CPU time)\n%10s", opt.steps, opt.repeat, "colliders");
  for (const std::string& m : opt.modes) std::printf("  %14s", (m + " us").c_str());
  for (std::size_t m = 0; haveDirect && m < nModes; ++m)
    if (m != d) std::printf("  %20s", (opt.modes[m] + "/direct").c_str());
  std::printf("  %6s\n", haveDirect ? "agree" : "");
  for (std::size_t s = 0; s < opt.sizes.size(); ++s) {
    std::printf("%10d", opt.sizes[s].colliders());
    for (std::size_t m = 0; m < nModes; ++m) std::printf("  %14.2f", perStep[s][m] * 1e6);
    for (std::size_t m = 0; haveDirect && m < nModes; ++m)
      if (m != d) std::printf("  %20.3f", perStep[s][m] / perStep[s][d]);
    std::printf("  %6s\n", haveDirect ? (agreed[s] ? "yes" : "NO") : "");
  }
  if (opt.sizes.size() > 1) {
    const double n0 = opt.sizes.front().colliders(), n1 = opt.sizes.back().colliders();
    if (n1 != n0) {
      std::printf("cost per step from %g to %g colliders grows as N^k:", n0, n1);
      for (std::size_t m = 0; m < nModes; ++m)
        std::printf(" %s k=%.2f", opt.modes[m].c_str(),
                    std::log(perStep.back()[m] / perStep.front()[m]) / std::log(n1 / n0));
      std::printf("\n");
    }
  }
  if (!allAgree) std::printf("the modes do not agree: their timings compare different work\n");
  return allAgree ? 0 : 1;
}
