/*
 * Gives the tests a process-wide journal, two behaviours to attach and a way to advance game time.
 * Probe reports its callbacks, while Wired holds fields and operations for data to fill and call.
 * Both must be registered before JSON can name them as component types.
 */
#pragma once
// A behaviour that writes every callback it receives into a shared journal,
// so tests can assert the order of lifecycle and frame steps.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace sl::test {

// The static inside an inline function is one object for the whole program, so all test files
// share this vector and must clear it themselves.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

struct Probe : Behaviour {
  std::string label = "probe";
  int ticks = 0;
  int calls = 0;
  int frames = 0;
  int steps = 0;
  // Uses the label as it is at the time of the call, giving entries such as "a:create".
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onFirstFrame() override { note("first"); }
  void onDestroy() override { note("destroy"); }
  // Counted without a journal entry; otherwise each frame would add a line and break the exact
  // comparisons.
  void onFrame() override { ++frames; }
  void onPhysicsStep() override { ++steps; }
  void Tick() { ++ticks; }
  void Call() { ++calls; note("call"); }
  static void describe(TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label).op("Tick", &Probe::Tick).op("Call", &Probe::Call);
  }
};

enum class Mode { Off, On };

// A behaviour with one field of every kind the loader reads.
struct Wired : Behaviour {
  int count = 0;
  float speed = 1.5f;
  bool flag = false;
  std::string text;
  Vec3 offset;
  Quat turn;
  Color tint;
  Mode mode = Mode::Off;
  std::vector<int> numbers;
  std::vector<TemplateRef> templates;
  Ref<Object> target;
  Ref<Probe> probe;
  std::vector<Ref<Object>> list;
  CallList onClick;
  Event raised;
  // Differs from the values the tests pass to Take, so a call that never arrived shows.
  int got = -1;
  void Take(int v) { got = v; }
  void Name(std::string v) { text = std::move(v); }
  static void describe(TypeBuilder<Wired>& t) {
    t.field("count", &Wired::count).field("speed", &Wired::speed).field("flag", &Wired::flag)
        .field("text", &Wired::text).field("offset", &Wired::offset).field("turn", &Wired::turn)
        .field("tint", &Wired::tint).field("mode", &Wired::mode).field("numbers", &Wired::numbers)
        .field("templates", &Wired::templates).field("target", &Wired::target).field("probe", &Wired::probe)
        .field("list", &Wired::list).field("onClick", &Wired::onClick).field("raised", &Wired::raised)
        .op("Take", &Wired::Take).op("Name", &Wired::Name);
  }
};

// Fixtures call this before each test, so the same names are added to the global registry
// repeatedly.
inline void registerProbe() {
  TypeRegistry::global().add<Probe>("Probe");
  TypeRegistry::global().add<Wired>("Wired");
}

// Runs frames of 1/60 s until `seconds` of game time have passed.
inline void runGameSeconds(Engine& e, double seconds) {
  // The 1e-9 in the loop keeps rounding from costing an extra frame, and the guard ends the loop
  // if game time stands still, as at scale 0.
  double end = e.time().gameTime + seconds;
  int guard = 0;
  while (e.time().gameTime + 1e-9 < end && guard++ < 1000000) e.frame(1.0 / 60.0);
}

}  // namespace sl::test
