// Engine core costs: behaviour callbacks per frame, delayed calls scheduled
// and run, and loading a large scene from JSON.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace {

struct Busy : sl::Behaviour {
  int frames = 0, steps = 0, calls = 0;
  void onFrame() override { ++frames; }
  void onPhysicsStep() override { ++steps; }
  void Ping() { ++calls; }
  static void describe(sl::TypeBuilder<Busy>& t) { t.field("frames", &Busy::frames).op("Ping", &Busy::Ping); }
};

void registerTypes() { sl::TypeRegistry::global().add<Busy>("Busy"); }

// One frame of 0.02 s runs one physics step, so each behaviour gets two
// callbacks per frame; the figure per callback is time / (2 * count).
void BM_FrameWithBehaviours(benchmark::State& state) {
  registerTypes();
  sl::Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine.createObject("B")->addComponent<Busy>();
  engine.frame(0.02);
  for (auto _ : state) engine.frame(0.02);
  state.SetItemsProcessed(state.iterations() * n * 2);
  state.counters["ns_per_callback"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Schedules n delayed calls spread over one second and runs frames until all ran.
void BM_DelayedCalls(benchmark::State& state) {
  registerTypes();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    sl::Engine engine;
    std::vector<Busy*> targets;
    for (int i = 0; i < 100; ++i) targets.push_back(engine.createObject("T")->addComponent<Busy>());
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) targets[i % 100]->invoke("Ping", static_cast<float>(i % 1000) * 0.001f);
    for (int f = 0; f < 62; ++f) engine.frame(1.0 / 60);
    benchmark::DoNotOptimize(targets[0]->calls);
    state.PauseTiming();
    if (targets[0]->calls != n / 100) state.SkipWithError("not every delayed call ran");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DelayedCalls)->Arg(100000)->Unit(benchmark::kMillisecond);

// A scene of n objects in groups of ten under fifty roots, each with a behaviour.
nlohmann::json bigScene(int n) {
  nlohmann::json roots = nlohmann::json::array();
  int made = 0;
  for (int r = 0; made < n; ++r) {
    nlohmann::json root{{"name", "Root" + std::to_string(r)}, {"children", nlohmann::json::array()}};
    ++made;
    for (int c = 0; c < 99 && made < n; ++c, ++made) {
      root["children"].push_back({{"name", "Obj" + std::to_string(c)},
                                  {"tag", "Coin"},
                                  {"transform", {{"position", {c, 0, r}}, {"rotation", {0, c, 0}}}},
                                  {"components", {{{"type", "Busy"}, {"frames", c}}}}});
    }
    roots.push_back(root);
  }
  return {{"objects", roots}};
}

void BM_LoadScene(benchmark::State& state) {
  registerTypes();
  const int n = static_cast<int>(state.range(0));
  const std::string text = bigScene(n).dump();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<sl::Engine>();
    engine->content().put("scenes/index", nlohmann::json{{"scenes", {"Big"}}});
    state.ResumeTiming();
    // Parsing the text is part of loading from a file.
    engine->content().put("scenes/Big", nlohmann::json::parse(text));
    if (!engine->loadSceneNow("Big")) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(engine->behaviourCount());
    state.PauseTiming();
    if (engine->behaviourCount() != static_cast<std::size_t>(n - (n + 99) / 100)) state.SkipWithError("wrong count");
    engine.reset();  // tearing down is not part of loading
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadScene)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
