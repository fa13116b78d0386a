#include "platform/ui/selectable.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace sl::ui {

bool Selectable::isInteractable() const {
  return interactable && enabled() && object().activeInHierarchy() && !object().markedForDestroy();
}

ControlLook Selectable::look() const { return lookOf(isInteractable(), hovered_, pressed_); }

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().getComponent<Graphic>();
}

void Selectable::refreshLook() {
  if (Graphic* g = graphic()) g->setLookTint(colors.forLook(look()));
}

void Selectable::pointerDown(Vec2) { pressed_ = true; }
void Selectable::pointerUp() { pressed_ = false; }

void Button::pointerClick() { onClick.invoke(); }

void Button::describe(TypeBuilder<Button>& t) {
  describeSelectable(t);
  t.field("onClick", &Button::onClick);
  t.op("Click", ParamKind::None, [](Button& b, const Arg&) { b.pointerClick(); });
}

void Slider::setValueWithoutNotify(float v) {
  value_ = range().clampValue(v);
  placeParts();
}

void Slider::setValue(float v) {
  const float before = value();
  setValueWithoutNotify(v);
  if (value() != before) invokeWithValue(onValueChanged, value());
}

void Slider::setFromPointer(Vec2 p) {
  const Rect r = layoutRectOf(object());
  if (r.w <= 0) return;
  setValue(range().fromNormalized((p.x - r.x) / r.w));
}

void Slider::pointerDown(Vec2 p) {
  Selectable::pointerDown(p);
  setFromPointer(p);
}

void Slider::pointerDrag(Vec2 p) { setFromPointer(p); }

void Slider::placeParts() {
  const float t = normalizedValue();
  if (UiRect* f = fillRect.get()) {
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
                               ctx.defer([sl, v](LoadContext&) { sl->setValueWithoutNotify(v); });
                             },
                             [](const void* s) { return Json(static_cast<const Slider*>(s)->value()); }});
  t.op("SetValue", &Slider::setValue);
}

void invokeWithValue(const CallList& calls, float value) {
  for (const BoundCall& c : calls.calls) {
    Object* target = c.target.get();
    if (!target) continue;
    Component* comp = target->findComponentByTypeName(c.component);
    if (!comp) {
      Log::error("no component " + c.component + " on " + target->path() + " for " + c.method);
      continue;
    }
    Arg arg = c.arg;
    if (std::holds_alternative<std::monostate>(arg) && comp->typeInfo())
      if (const OperationInfo* op = comp->typeInfo()->operation(c.method); op && op->param == ParamKind::Float)
        arg = value;
    TypeRegistry::global().call(*comp, c.method, arg);
  }
}

void BackAction::describe(TypeBuilder<BackAction>& t) { t.field("onBack", &BackAction::onBack); }

}  // namespace sl::ui
