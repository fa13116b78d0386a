// Fuzz target: console command lines against a small scene. Each input is a
// script (one command a line); every line must get a reply and none may
// crash. Frames are not run (a run of frames is the engine's business, not
// the parser's), so the bounded waits and frame counts stay quick.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/app/console.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/prefs/pref_store.h"

namespace {

struct Gadget : sl::Behaviour {
  int count = 3;
  float speed = 1.5f;
  bool armed = false;
  std::string label = "go";
  sl::Ref<sl::Object> panel;
  void Add(int n) { count += n; }
  void Scale(float f) { speed *= f; }
  void Reset() { count = 3; }
  void Rename(std::string s) { label = std::move(s); }
  static void describe(sl::TypeBuilder<Gadget>& t) {
    t.field("count", &Gadget::count)
        .field("speed", &Gadget::speed)
        .field("armed", &Gadget::armed)
        .field("label", &Gadget::label)
        .field("panel", &Gadget::panel)
        .op("Add", &Gadget::Add)
        .op("Scale", &Gadget::Scale)
        .op("Reset", &Gadget::Reset)
        .op("Rename", &Gadget::Rename);
  }
};

struct World {
  sl::Engine engine;
  sl::InputSystem input;
  sl::Console console{engine, [] {}};
  World() {
    sl::Prefs::useInMemory();
    sl::TypeRegistry::global().add<Gadget>("Gadget");
    sl::Console::setClickHandler(nullptr);
    sl::Console::setScreenshotHandler(nullptr);
    engine.addSystem(&input);
    engine.content().setRoot("/nonexistent-fuzz-content");
    engine.content().put("scenes/index", {{"scenes", {"Bench"}}});
    engine.content().put("scenes/Bench", sl::Json::parse(R"({"objects": [
      {"name": "Canvas", "children": [{"name": "Panel", "active": false}, {"name": "Play"}]},
      {"name": "Game", "tag": "Player", "components": [{"type": "Gadget", "panel": {"ref": "Canvas/Panel"}}]}]})"));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* w = new World;  // lives for the process, as the game's does
  if (!w->engine.loadSceneNow("Bench")) __builtin_trap();
  sl::Input::state().reset();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (auto reply = w->console.execute(text.substr(start, end - start))) {
      // Every reply says whether it worked; a failure says why.
      if (!reply->contains("ok")) __builtin_trap();
      if (!(*reply)["ok"].get<bool>() && !(*reply)["error"].is_string()) __builtin_trap();
      (void)reply->dump(-1, ' ', false, sl::Json::error_handler_t::replace);
    }
    start = end + 1;
  }
  return 0;
}
