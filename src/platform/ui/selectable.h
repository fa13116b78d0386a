#pragma once
// Controls the pointer works: buttons and sliders.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control_models.h"
#include "platform/ui/graphic.h"

namespace sl::ui {

class Selectable : public Component {
 public:
  bool interactable = true;
  ControlColors colors;
  // The graphic whose colour shows the look; empty: the first graphic on
  // the same object.
  Ref<Graphic> targetGraphic;

  bool hovered() const { return hovered_; }
  // Held down by at least one pointer that went down on it.
  bool held() const { return !holders_.empty(); }
  bool heldBy(int pointer) const;
  ControlLook look() const;
  bool isInteractable() const;  // interactable, enabled and active
  // Turning it off lets go of the control at once.
  void setInteractable(bool on);
  Graphic* graphic() const;

  // Pointer steps; the UI system and the console's click call these.
  // `pointer` tells the fingers apart (0 is the mouse). A control held by
  // several pointers starts its hold with the first and ends it when the
  // last one lets go.
  void pointerDown(Vec2 canvasPoint, int pointer = 0);
  // False when that pointer was not holding the control (it was let go
  // already, e.g. because the control was hidden meanwhile).
  bool pointerUp(int pointer = 0);
  // Lets go of every pointer at once, ending the hold.
  void releaseAll();
  virtual void pointerDrag(Vec2 canvasPoint) {}
  virtual void pointerClick() {}
  void setHovered(bool on) { hovered_ = on; }
  // Sets the target graphic's tint from the current look.
  void refreshLook();

  // A control hidden, disabled or destroyed while held is let go, so its
  // hold always ends once.
  void onDisable() override { releaseAll(); }

 protected:
  template <class T>
  static void describeSelectable(TypeBuilder<T>& t) {
    t.field("interactable", &T::interactable)
        .field("targetGraphic", &T::targetGraphic);
    auto& f = t.info().fields;
    auto colour = [&f](const char* name, Color ControlColors::*m) {
      f.push_back({name,
                   [m](void* s, const Json& j, LoadContext& ctx) {
                     FieldCodec<Color>::read(static_cast<T*>(s)->colors.*m, j, ctx);
                   },
                   [m](const void* s) { return FieldCodec<Color>::write(static_cast<const T*>(s)->colors.*m); }});
    };
    colour("normalColor", &ControlColors::normal);
    colour("hoverColor", &ControlColors::hover);
    colour("pressedColor", &ControlColors::pressed);
    colour("disabledColor", &ControlColors::disabled);
    t.op("SetInteractable", ParamKind::Bool, [](T& c, const Arg& a) { c.setInteractable(std::get<bool>(a)); });
  }

  // Each pointer going down on the control.
  virtual void pointerPressed(Vec2 canvasPoint) {}
  // The first pointer went down / the last one let go.
  virtual void holdStarted() {}
  virtual void holdEnded() {}

 private:
  bool hovered_ = false;
  std::vector<int> holders_;  // pointers holding the control
};

// onClick runs when a pointer that went down on the button is released over
// it. onPress and onRelease frame the hold: onPress when the first pointer
// goes down on it, onRelease exactly once when the last one lets go - lifted
// anywhere, gone from the screen, or because the button was hidden, disabled
// or destroyed meanwhile. A button with a touchKey (a key code of the
// touch-input layer, -1 for none) holds that key down for as long.
class Button : public Selectable {
 public:
  CallList onClick;
  CallList onPress;
  CallList onRelease;
  int touchKey = -1;
  void pointerClick() override;
  static void describe(TypeBuilder<Button>& t);

 protected:
  void holdStarted() override;
  void holdEnded() override;

 private:
  int heldKey_ = -1;  // the key pressed at the start of this hold
};

// A value in a range, dragged along the slider's width. Its fill and handle
// rectangles (optional) follow the value. onValueChanged runs when the value
// changes; a bound call without an argument whose operation takes one float
// is given the new value.
// Bound calls that can be handed a value: a call written without an
// argument to an operation that takes one float gets the value it is raised
// with (so does a call added in code with no argument).
struct ValueCallList {
  CallList calls;
  std::vector<bool> takesValue;  // per call, from data
  void invoke(float value) const;
  bool empty() const { return calls.empty(); }
};

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  ValueCallList onValueChanged;
  Ref<UiRect> fillRect;
  Ref<UiRect> handleRect;

  float value() const { return range().clampValue(value_); }
  // Clamps into the range; runs onValueChanged when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const { return range().normalized(value()); }
  SliderRange range() const { return {minValue, maxValue, wholeNumbers}; }

  void pointerDrag(Vec2 canvasPoint) override;
  // Moves the fill and handle rectangles to the value.
  void placeParts();
  static void describe(TypeBuilder<Slider>& t);

 protected:
  void pointerPressed(Vec2 canvasPoint) override { setFromPointer(canvasPoint); }

 private:
  void setFromPointer(Vec2 canvasPoint);
  float value_ = 0;
};


// Escape (or the device's back key) runs the onBack calls of the last
// active BackAction in tree order, the one of the panel on top.
class BackAction : public Component {
 public:
  CallList onBack;
  static void describe(TypeBuilder<BackAction>& t);
};

}  // namespace sl::ui

namespace sl {
template <>
struct FieldCodec<ui::ValueCallList, void> {
  static void read(ui::ValueCallList& v, const Json& j, LoadContext& ctx);
  static Json write(const ui::ValueCallList& v) { return FieldCodec<CallList>::write(v.calls); }
};
}  // namespace sl
