#pragma once
// The UI in the frame loop: takes this frame's pointer state, hands presses,
// drags, releases and clicks to the control under the pointer, runs the
// back action on Escape, and draws every canvas after the 3D renderer.
//
// Add it to the engine after the input system (so it sees this frame's
// pointer) and after the 3D renderer (so it draws on top of the scene).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/geometry.h"
#include "platform/ui/hit_test.h"

namespace sl::ui {

class Canvas;
class Painter;
class Selectable;

// One pointer: the mouse (id 0) or a finger. Positions are window pixels,
// origin at the top left.
struct PointerContact {
  int id = 0;
  Vec2 position;
  bool down = false;
};

struct PointerState {
  std::vector<PointerContact> contacts;
  bool backPressed = false;  // Escape / back key went down this frame
};

class UiSystem : public System {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The UI system of the running game (the first one made that still lives).
  static UiSystem* active();

  void setScreenSize(int width, int height);
  Vec2 screenSize() const { return screen_; }
  // Input for the coming frame; the input layer sets it every frame.
  void setPointer(PointerState s) { pointer_ = std::move(s); }
  const PointerState& pointer() const { return pointer_; }

  // Starts drawing with OpenGL; a GL 3.3 context must be current now and
  // whenever the frame renders. False (and a log line) when the painter
  // cannot be built.
  bool enableDrawing();
  void disableDrawing();
  Painter* painter() { return painter_.get(); }

  // Runs when Escape is pressed and no BackAction is active.
  std::function<void()> onBackUnhandled;

  // System steps.
  void beginFrame() override;
  void render() override;
  void sceneChanged() override;
  FrameCost frameCost() const override { return FrameCost::Ui; }

  // The steps on their own, for tests and tools.
  void processPointer();
  void draw();
  // Sets every active control's look from its state (and sliders' parts
  // from their values); draw() does it first, whether or not it draws.
  void refreshLooks();
  // The control the pointer would reach at a window point, or nullptr.
  Selectable* controlAt(Vec2 screenPoint);
  Vec2 toCanvas(Vec2 screenPoint, const Canvas& canvas) const;

  // The two halves of a click. The pointer and the console's click both go
  // through these, so an inactive or non-interactable control does nothing.
  // `pointer` is the contact id (the console uses kConsolePointer).
  static constexpr int kConsolePointer = -1;
  static bool press(Selectable& control, Vec2 canvasPoint, int pointer = 0);
  static void release(Selectable& control, bool releasedOver, int pointer = 0);

 private:
  struct Hit {
    std::vector<HitCandidate> order;
    std::vector<float> orderScale;  // canvas scale of each candidate
    std::vector<Selectable*> controls;
  };
  Hit collectHits() const;
  Selectable* pick(const Hit& hits, Vec2 screenPoint, Vec2* canvasPoint) const;
  void runBack();

  Engine& engine_;
  Vec2 screen_{1280, 720};
  PointerState pointer_;
  struct Held {
    Ref<Selectable> control;
    bool wasDown = false;
  };
  std::map<int, Held> held_;
  Ref<Selectable> hovered_;
  std::vector<PointerContact> lastContacts_;  // last frame's, to tell a pointer at rest
  bool contactsSeen_ = false;
  std::unique_ptr<Painter> painter_;
};

// Every canvas that draws, in draw order.
std::vector<Canvas*> canvasesInDrawOrder(Engine& engine);

}  // namespace sl::ui
