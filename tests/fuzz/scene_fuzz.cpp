// Fuzz target: the scene and template reader. Each input is the text of a
// file, read as a scene and as a template, with every type the game's content
// may name registered and one template in memory to refer to. A bad file must
// end in a load error; anything else escaping the reader, or a crash, is a
// fault.
#include <cstdint>

#include "game/register_types.h"
#include "platform/core/content.h"

namespace {

sl::Content& content() {
  static sl::Content* c = [] {
    game::registerGameTypes();
    auto* c = new sl::Content;
    c->setRoot("/nonexistent-fuzz-content");  // every file comes from memory
    c->put("templates/prop", sl::Json::parse(R"({"name": "Prop", "transform": {"position": [0, 1, 0]},
      "components": [{"type": "BoxCollider", "size": [1, 1, 1], "trigger": true}],
      "children": [{"name": "Mark", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})"));
    return c;
  }();
  return *c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sl::Content& c = content();
  sl::Json j = sl::Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  c.put("scenes/Fuzz", j);
  c.put("templates/fuzz", std::move(j));
  try {
    (void)c.buildScene("Fuzz");
  } catch (const sl::LoadError&) {
  }
  try {
    (void)c.buildTemplate("templates/fuzz");
  } catch (const sl::LoadError&) {
  }
  c.forget("scenes/Fuzz");
  c.forget("templates/fuzz");
  return 0;
}
