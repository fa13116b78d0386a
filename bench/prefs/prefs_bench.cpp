// Preference store throughput on a real file (WAL, synchronous NORMAL).
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/prefs/pref_store.h"

namespace {

// The process id in the path keeps benchmarks running side by side apart. The 64 keys are written
// up front, outside the timed loops.
struct Store {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sl-bench-prefs-" + std::to_string(getpid()));
  std::unique_ptr<sl::PrefStore> s;
  Store() {
    std::string error;
    s = sl::PrefStore::open(dir, error);
    for (int i = 0; i < 64; ++i) s->setInt("UnlockLevelWRTEnv" + std::to_string(i), i);
  }
  ~Store() {
    // The store goes before its directory is deleted, so nothing still uses the files.
    s.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_WriteInt(benchmark::State& state) {
  Store st;
  int i = 0;
  // The value changes on every pass, so no write repeats the stored one.
  for (auto _ : state) benchmark::DoNotOptimize(st.s->setInt("Coins", ++i));
}
BENCHMARK(BM_WriteInt);

void BM_ReadInt(benchmark::State& state) {
  Store st;
  // Key 17 is among the 64 stored, so this measures a hit.
  for (auto _ : state) benchmark::DoNotOptimize(st.s->getInt("UnlockLevelWRTEnv17", 1));
}
BENCHMARK(BM_ReadInt);

void BM_ReadAbsent(benchmark::State& state) {
  Store st;
  for (auto _ : state) benchmark::DoNotOptimize(st.s->getInt("NoSuchKey", 1));
}
BENCHMARK(BM_ReadAbsent);

}  // namespace
