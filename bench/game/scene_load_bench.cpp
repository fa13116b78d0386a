// What loading the game's two scenes costs with the shipped content, as the
// executable loads them (every game type registered, physics and input
// systems, a profile in memory): the whole load from the scene file to the
// end of every object's creation step, GamePlay's level and vehicle included.
// Also the model files alone: every shipped model read from disk, and the
// cached lookup that each renderer naming a model costs on later loads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/register_types.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/gltf_reader.h"
#include "platform/render/model_library.h"

namespace {

struct World {
  sl::Engine engine;
  sl::PhysicsSystem physics{engine};
  sl::InputSystem input;
  World() {
    game::registerGameTypes();
    sl::Prefs::useInMemory();
    engine.addSystem(&input);
  }
  ~World() { engine.removeSystem(&input); }
};

void loadScene(benchmark::State& state, const char* scene) {
  World w;
  if (!w.engine.loadSceneNow(scene)) state.SkipWithError("the scene does not load");
  w.engine.runFrames(1);
  for (auto _ : state) {
    if (!w.engine.loadSceneNow(scene)) state.SkipWithError("the scene does not load");
    state.PauseTiming();
    w.engine.runFrames(1);  // the old scene's objects go at the end of a frame
    state.ResumeTiming();
  }
}
void BM_LoadMainMenu(benchmark::State& state) { loadScene(state, "MainMenu"); }
void BM_LoadGamePlay(benchmark::State& state) { loadScene(state, "GamePlay"); }
BENCHMARK(BM_LoadMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond);

// The first load of a run: no content file parsed and no model read yet.
void firstLoad(benchmark::State& state, const char* scene) {
  for (auto _ : state) {
    state.PauseTiming();
    sl::ModelLibrary::global().clear();
    auto w = std::make_unique<World>();
    state.ResumeTiming();
    if (!w->engine.loadSceneNow(scene)) state.SkipWithError("the scene does not load");
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}
void BM_FirstLoadMainMenu(benchmark::State& state) { firstLoad(state, "MainMenu"); }
void BM_FirstLoadGamePlay(benchmark::State& state) { firstLoad(state, "GamePlay"); }
BENCHMARK(BM_FirstLoadMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLoadGamePlay)->Unit(benchmark::kMillisecond);

std::vector<std::filesystem::path> modelFiles() {
  std::vector<std::filesystem::path> out;
  for (const auto& f : std::filesystem::recursive_directory_iterator(std::filesystem::path(STUNTLINE_CONTENT_DIR) / "models"))
    if (f.path().extension() == ".glb") out.push_back(f.path());
  return out;
}

// Every shipped model read and flattened from its file (a first load's cost).
void BM_ReadEveryModelFile(benchmark::State& state) {
  auto files = modelFiles();
  for (auto _ : state)
    for (const auto& f : files) benchmark::DoNotOptimize(sl::readGltfFile(f.string()));
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ReadEveryModelFile)->Unit(benchmark::kMillisecond);

// A renderer naming a model already read (every later load, and every ramp after the first).
void BM_CachedModelLookup(benchmark::State& state) {
  sl::ModelLibrary::global().load("ramps/ramp.glb");
  for (auto _ : state) benchmark::DoNotOptimize(sl::ModelLibrary::global().load("ramps/ramp.glb"));
}
BENCHMARK(BM_CachedModelLookup);

}  // namespace
