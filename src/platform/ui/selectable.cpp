/*
 * Turns pointer steps into holds, clicks and slider values, and runs the calls bound to them.
 * Selectable keeps the list of pointers holding a control and reports only its first press and
 * last release through holdStarted() and holdEnded(). Button answers these with a touch key and
 * its call lists, while Slider maps the pointer's position to a value. Changed values go out
 * through ValueCallList, whose reader marks which calls take the value.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/core/object.h"

namespace sl::ui {

bool Selectable::isInteractable() const {
  return interactable && enabled() && object().activeInHierarchy() && !object().markedForDestroy();
}

ControlLook Selectable::look() const { return lookOf(isInteractable(), hovered_, held()); }

bool Selectable::heldBy(int pointer) const {
  return std::find(holders_.begin(), holders_.end(), pointer) != holders_.end();
}

void Selectable::setInteractable(bool on) {
  interactable = on;
  if (!on) releaseAll();
}

Graphic* Selectable::graphic() const {
  // An explicit target wins; otherwise the object's own graphic is used, which may be null.
  if (Graphic* g = targetGraphic.get()) return g;
  return object().getComponent<Graphic>();
}

void Selectable::refreshLook() {
  if (Graphic* g = graphic()) g->setLookTint(colors.forLook(look()));
}

void Selectable::pointerDown(Vec2 p, int pointer) {
  // Taken before the pointer is added, since afterwards the list is never empty.
  const bool first = holders_.empty();
  if (!heldBy(pointer)) holders_.push_back(pointer);
  // Runs for each press, also of a second finger, and before holdStarted().
  pointerPressed(p);
  if (first) holdStarted();
}

bool Selectable::pointerUp(int pointer) {
  auto it = std::find(holders_.begin(), holders_.end(), pointer);
  if (it == holders_.end()) return false;
  holders_.erase(it);
  // With pointers 0 and 1 holding, lifting 0 leaves the hold running and lifting 1 ends it.
  if (holders_.empty()) holdEnded();
  return true;
}

void Selectable::releaseAll() {
  if (holders_.empty()) return;
  // Cleared before the hook, so a release call that disables the control comes back here, finds no
  // holders and does not end the hold twice.
  holders_.clear();
  holdEnded();
}

void Button::pointerClick() { onClick.invoke(); }

void Button::holdStarted() {
  // A copy, so holdEnded() releases the same key that was pressed; a negative key presses nothing.
  heldKey_ = touchKey;
  if (heldKey_ >= 0) Input::state().touchPress(heldKey_);
  onPress.invoke();
}

void Button::holdEnded() {
  // The key pressed at the start, even if touchKey was changed meanwhile.
  if (heldKey_ >= 0) Input::state().touchRelease(heldKey_);
  heldKey_ = -1;
  onRelease.invoke();
}

void Button::describe(TypeBuilder<Button>& t) {
  describeSelectable(t);
  t.field("onClick", &Button::onClick)
      .field("onPress", &Button::onPress)
      .field("onRelease", &Button::onRelease)
      .field("touchKey", &Button::touchKey);
  // Runs onClick alone, without starting a hold.
  t.op("Click", ParamKind::None, [](Button& b, const Arg&) { b.pointerClick(); });
}

void Slider::setValueWithoutNotify(float v) {
  value_ = range().clampValue(v);
  placeParts();
}

void Slider::setValue(float v) {
  // Both readings are clamped, so only a visible change counts: at 1 in a range of 0 to 1, setting
  // 5 clamps to 1 and calls nothing.
  const float before = value();
  setValueWithoutNotify(v);
  if (value() != before) onValueChanged.invoke(value());
}

void Slider::setFromPointer(Vec2 p) {
  const Rect r = layoutRectOf(object());
  // A slider without width has no position to read, and dividing by it must be avoided.
  if (r.w <= 0) return;
  // With the left edge at 100 and a width of 200, a pointer at x 150 gives 0.25.
  setValue(range().fromNormalized((p.x - r.x) / r.w));
}

void Slider::pointerDrag(Vec2 p) { setFromPointer(p); }

void Slider::placeParts() {
  const float t = normalizedValue();
  if (UiRect* f = fillRect.get()) {
    // Only the maximum anchor moves, so the fill stretches; the handle gets both anchors, so it
    // shifts.
    f->anchorMax.x = t;
  }
  if (UiRect* h = handleRect.get()) {
    h->anchorMin.x = t;
    h->anchorMax.x = t;
  }
}

void Slider::describe(TypeBuilder<Slider>& t) {
  describeSelectable(t);
  t.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("onValueChanged", &Slider::onValueChanged)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect);
  // Data gives the starting value (no change calls run while loading).
  t.info().fields.push_back({"value",
                             [](void* s, const Json& j, LoadContext& ctx) {
                               float v = 0;
                               FieldCodec<float>::read(v, j, ctx);
                               auto* sl = static_cast<Slider*>(s);
                               // Deferred because clamping needs the range fields and placing
                               // needs the rectangle references, and these may be read after this
                               // field.
                               ctx.defer([sl, v](LoadContext&) { sl->setValueWithoutNotify(v); });
                             },
                             [](const void* s) { return Json(static_cast<const Slider*>(s)->value()); }});
  t.op("SetValue", &Slider::setValue);
}

void ValueCallList::invoke(float value) const {
  // Copy first: a call may rebind this list.
  const std::vector<BoundCall> snapshot = calls.calls;
  // Copied along with the calls, as the two are matched by index.
  const std::vector<bool> mask = takesValue;
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    const BoundCall& c = snapshot[i];
    Object* target = c.target.get();
    if (!target) continue;
    Component* comp = target->findComponentByTypeName(c.component);
    if (!comp) {
      Log::error("bound call: " + target->path() + " has no " + c.component);
      continue;
    }
    Arg arg = c.arg;
    // Calls added in code after loading can lie beyond the mask and count as not from data.
    const bool fromData = i < mask.size() && mask[i];
    if (fromData) {
      // Replaces the placeholder 0 stored by the reader: a slider moved to 0.7 passes 0.7.
      arg = value;
    } else if (std::holds_alternative<std::monostate>(arg) && comp->typeInfo()) {
      // A call with no argument takes the value only if its operation wants a float; otherwise it
      // is made without one.
      if (const OperationInfo* op = comp->typeInfo()->operation(c.method); op && op->param == ParamKind::Float)
        arg = value;
    }
    TypeRegistry::global().call(*comp, c.method, arg);
  }
}

void BackAction::describe(TypeBuilder<BackAction>& t) { t.field("onBack", &BackAction::onBack); }

}  // namespace sl::ui

namespace sl {

void FieldCodec<ui::ValueCallList, void>::read(ui::ValueCallList& v, const Json& j, LoadContext& ctx) {
  // Calls without an argument to a one-float operation take the value: give
  // them a placeholder so the list reads like any other, and remember them.
  Json copy = j;
  std::vector<bool> mask;
  if (copy.is_array()) {
    for (Json& c : copy) {
      bool takes = false;
      // A call with its own argument is left alone and keeps passing that argument.
      if (c.is_object() && !c.contains("arg") && c.contains("component") && c.contains("method") &&
          c["component"].is_string() && c["method"].is_string()) {
        if (const TypeInfo* t = TypeRegistry::global().find(c["component"].get<std::string>()))
          if (const OperationInfo* op = t->operation(c["method"].get<std::string>());
              op && op->param == ParamKind::Float) {
            c["arg"] = 0.0;
            takes = true;
          }
      }
      // Pushed for every array element, even one that is no valid call, to keep the mask in step
      // with the array.
      mask.push_back(takes);
    }
  }
  FieldCodec<CallList>::read(v.calls, copy, ctx);
  v.takesValue = std::move(mask);
}

}  // namespace sl
