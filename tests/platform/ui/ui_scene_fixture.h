#pragma once
// A small menu scene for UI tests: a canvas with buttons, a slider and a
// receiver behaviour that records what the bound calls gave it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

namespace sl::test {

struct Receiver : Behaviour {
  std::vector<std::string> got;
  void Pick(int level) { got.push_back("Pick " + std::to_string(level)); }
  void Back() { got.push_back("Back"); }
  void Volume(float v) { got.push_back("Volume " + std::to_string(v)); }
  void Changed() { got.push_back("Changed"); }
  static void describe(TypeBuilder<Receiver>& t) {
    t.op("Pick", &Receiver::Pick).op("Back", &Receiver::Back).op("Volume", &Receiver::Volume)
        .op("Changed", &Receiver::Changed);
  }
};

class UiScene : public ::testing::Test {
 protected:
  // On the 1280 x 720 canvas (y up): Play at (640, 360) 300 x 100; Locked at
  // (640, 200); Shop overlaps Play's right half and is drawn later; Cover is
  // a plain image over Locked's left part; the slider spans x 340..940 at y 560.
  static constexpr const char* kScene = R"({"objects": [
    {"name": "Menu", "components": [{"type": "Receiver"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [
        {"type": "UiRect", "size": [300, 100]},
        {"type": "Image", "color": [1, 0, 0, 1]},
        {"type": "Button", "onClick": [{"target": {"ref": "Menu"}, "component": "Receiver", "method": "Pick", "arg": 3}]}],
       "children": [{"name": "Label", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "Text", "text": "Play", "fontSize": 40, "alignment": "MiddleCenter"}]}]},
      {"name": "Shop", "components": [
        {"type": "UiRect", "position": [150, 0], "size": [100, 100]},
        {"type": "Image", "color": [0, 1, 0, 1]},
        {"type": "Button", "onClick": [{"target": {"ref": "Menu"}, "component": "Receiver", "method": "Pick", "arg": 9}]}]},
      {"name": "Locked", "components": [
        {"type": "UiRect", "position": [0, -160], "size": [300, 100]},
        {"type": "Image"},
        {"type": "Button", "interactable": false,
         "onClick": [{"target": {"ref": "Menu"}, "component": "Receiver", "method": "Pick", "arg": 5}]}]},
      {"name": "Cover", "components": [
        {"type": "UiRect", "position": [-100, -160], "size": [100, 100]},
        {"type": "Image", "color": [0, 0, 1, 1]}]},
      {"name": "Volume", "components": [
        {"type": "UiRect", "position": [0, 200], "size": [600, 40]},
        {"type": "Image"},
        {"type": "Slider", "value": 0.5, "fillRect": {"ref": "Canvas/Volume/Fill"},
         "onValueChanged": [{"target": {"ref": "Menu"}, "component": "Receiver", "method": "Volume"},
                            {"target": {"ref": "Menu"}, "component": "Receiver", "method": "Changed"}]}],
       "children": [{"name": "Fill", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "size": [0, 0]},
        {"type": "Image", "raycastTarget": false}]}]},
      {"name": "Back", "components": [{"type": "BackAction",
        "onBack": [{"target": {"ref": "Menu"}, "component": "Receiver", "method": "Back"}]}]}
    ]}]})";

  void SetUp() override {
    ui::registerUiTypes();
    TypeRegistry::global().add<Receiver>("Receiver");
    engine.content().put("scenes/index", Json::parse(R"({"scenes": ["Menu"]})"));
    engine.content().put("scenes/Menu", Json::parse(kScene));
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    engine.addSystem(&uiSystem);
    receiver = engine.find("Menu")->getComponent<Receiver>();
    ASSERT_NE(receiver, nullptr);
  }
  void TearDown() override { engine.removeSystem(&uiSystem); }

  // A window point from a canvas point (the window is 1280 x 720 unless changed).
  Vec2 at(float cx, float cy) const {
    const Vec2 s = uiSystem.screenSize();
    const float k = ui::CanvasScaling{}.scaleFor(s);
    return {cx * k, s.y - cy * k};
  }
  // One frame with the mouse at a window point, held or not.
  void mouse(Vec2 p, bool down) {
    uiSystem.setPointer({{{0, p, down}}, false});
    engine.frame(1.0 / 60);
  }
  void clickAt(Vec2 p) {
    mouse(p, true);
    mouse(p, false);
  }

  Engine engine;
  ui::UiSystem uiSystem{engine};
  Receiver* receiver = nullptr;
};

}  // namespace sl::test
