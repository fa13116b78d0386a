/*
 * Routes pointer input to controls and draws the canvases. Both jobs use walk(), which visits a
 * canvas's tree parents first, so hit testing reads the same order backwards to find what is on
 * top. Each frame processPointer() compares the contacts with the state kept in held_ to tell
 * presses, drags and releases apart, then updates the hover and runs the back action. draw()
 * refreshes the controls' looks first and paints only if enableDrawing() has built a painter.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/painter.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_draw.h"

namespace sl::ui {

namespace {
UiSystem* gActive = nullptr;

// Walks a canvas's tree in draw order, active objects only, with each
// object's rectangle and the control that takes its pointer.
template <class F>
void walk(Object& o, const Rect& parentRect, Selectable* control, bool isRoot, F&& visit) {
  if (!o.activeInHierarchy() || o.markedForDestroy()) return;
  Rect r = parentRect;
  // The root and objects with a Canvas of their own keep the rectangle handed down; others with a
  // UiRect are placed inside it.
  if (!isRoot && !o.getComponent<Canvas>())
    if (auto* ur = o.getComponent<UiRect>()) r = ur->placement().place(parentRect);
  // The first enabled control here replaces the inherited one, so a label inside a button sends
  // its pointer to the button. A disabled control leaves the parent's in force.
  for (Selectable* s : o.getComponents<Selectable>())
    if (s->enabled()) {
      control = s;
      break;
    }
  visit(o, r, control);
  for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), r, control, false, visit);
}
}  // namespace

std::vector<Canvas*> canvasesInDrawOrder(Engine& engine) {
  std::vector<Canvas*> out;
  for (Canvas* c : engine.componentsOf<Canvas>())
    if (c->enabled() && canvasOf(c->object()) == c) out.push_back(c);
  // Stable, so canvases with equal sortOrder keep the order the engine lists them in.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // A later system does not take over while an earlier one is active.
  if (!gActive) gActive = this;
}

UiSystem::~UiSystem() {
  painter_.reset();
  if (gActive == this) gActive = nullptr;
}

UiSystem* UiSystem::active() { return gActive; }

void UiSystem::setScreenSize(int w, int h) {
  // At least 1 by 1, so that later scale computations do not start from an empty screen.
  screen_ = {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

bool UiSystem::enableDrawing() {
  if (painter_ && painter_->ok()) return true;
  painter_ = std::make_unique<Painter>();
  if (!painter_->ok()) {
    Log::error(painter_->error());
    // The error text belongs to the painter, so it is logged before the painter goes.
    painter_.reset();
    return false;
  }
  return true;
}

void UiSystem::disableDrawing() { painter_.reset(); }

Vec2 UiSystem::toCanvas(Vec2 p, const Canvas& c) const {
  return screenToCanvas(p, c.scaling().scaleFor(screen_), screen_.y);
}

// Lists pointer targets from bottom to top. order and orderScale run in parallel, and each
// candidate refers to its control by index in controls, or -1 for a graphic that belongs to none.
UiSystem::Hit UiSystem::collectHits() const {
  Hit hits;
  for (Canvas* canvas : canvasesInDrawOrder(engine_)) {
    const Rect root = canvas->scaling().canvasRect(screen_);
    const float scale = canvas->scaling().scaleFor(screen_);
    walk(canvas->object(), root, nullptr, true, [&](Object& o, const Rect& r, Selectable* control) {
      int index = -1;
      if (control) {
        auto it = std::find(hits.controls.begin(), hits.controls.end(), control);
        // Taken before push_back, which would invalidate the iterator. When the control is new,
        // the distance equals the old size, the very slot it is about to fill.
        index = static_cast<int>(it - hits.controls.begin());
        if (it == hits.controls.end()) hits.controls.push_back(control);
      }
      bool anyGraphic = false;
      for (Graphic* g : o.getComponents<Graphic>()) {
        if (!g->enabled()) continue;
        anyGraphic = true;
        if (g->raycastTarget) hits.order.push_back({r, true, index});
      }
      // A control without any graphic still takes the pointer over its rectangle.
      if (!anyGraphic && control && &control->object() == &o) hits.order.push_back({r, true, index});
      // One object may add several candidates or none; resize gives the new ones this canvas's
      // scale and leaves earlier ones as they were.
      hits.orderScale.resize(hits.order.size(), scale);
    });
  }
  return hits;
}

Selectable* UiSystem::pick(const Hit& hits, Vec2 screenPoint, Vec2* canvasPoint) const {
  // Canvases may scale differently, so each candidate is tested in its own
  // canvas's units: walk from the top down.
  for (int i = static_cast<int>(hits.order.size()) - 1; i >= 0; --i) {
    const HitCandidate& c = hits.order[static_cast<std::size_t>(i)];
    const float scale = hits.orderScale[static_cast<std::size_t>(i)];
    const Vec2 p = screenToCanvas(screenPoint, scale, screen_.y);
    if (c.rect.w > 0 && c.rect.h > 0 && c.rect.contains(p)) {
      // A raycast target without a control still blocks whatever lies beneath it.
      if (c.control < 0) return nullptr;
      if (canvasPoint) *canvasPoint = p;
      return hits.controls[static_cast<std::size_t>(c.control)];
    }
  }
  return nullptr;
}

Selectable* UiSystem::controlAt(Vec2 screenPoint) { return pick(collectHits(), screenPoint, nullptr); }

bool UiSystem::press(Selectable& control, Vec2 canvasPoint, int pointer) {
  if (!control.isInteractable()) return false;
  control.pointerDown(canvasPoint, pointer);
  return true;
}

void UiSystem::release(Selectable& control, bool releasedOver, int pointer) {
  // The hold ends before any click runs, and a control this pointer was not holding gets no click.
  const bool wasHolding = control.pointerUp(pointer);
  if (wasHolding && releasedOver && control.isInteractable()) control.pointerClick();
}

void UiSystem::processPointer() {
  // A held control that stopped being interactable since the last frame
  // (its flag written directly) is let go before anything else happens.
  for (auto& [id, h] : held_)
    if (Selectable* s = h.control.get(); s && !s->isInteractable()) s->releaseAll();
  // A pointer at rest, up, holding nothing and over nothing has nothing to
  // find under it: the scene's controls are not searched then.
  const auto& contacts = pointer_.contacts;
  const bool holding = std::any_of(held_.begin(), held_.end(), [](const auto& kv) {
    return kv.second.wasDown || kv.second.control.get() != nullptr;
  });
  const bool atRest =
      contactsSeen_ && !holding && !hovered_ && contacts.size() == lastContacts_.size() &&
      std::equal(contacts.begin(), contacts.end(), lastContacts_.begin(), [](const PointerContact& a, const PointerContact& b) {
        return a.id == b.id && !a.down && !b.down && a.position.x == b.position.x && a.position.y == b.position.y;
      });
  lastContacts_ = contacts;
  contactsSeen_ = true;
  // pick() finds nothing in an empty Hit, which agrees with the resting state: no hover and
  // nothing held.
  const Hit hits = atRest ? Hit{} : collectHits();
  Selectable* hoverNow = nullptr;
  for (const PointerContact& pc : pointer_.contacts) {
    // A contact seen for the first time gets an entry with wasDown false, so arriving already down
    // counts as a press.
    Held& h = held_[pc.id];
    Vec2 cp;
    Selectable* under = pick(hits, pc.position, &cp);
    // Only the mouse, id 0, hovers; fingers do not.
    if (pc.id == 0 && !hoverNow) hoverNow = under;
    if (pc.down && !h.wasDown) {
      h.control.reset();
      if (under && press(*under, cp, pc.id)) h.control.reset(under);
    } else if (pc.down && h.wasDown) {
      if (Selectable* s = h.control.get()) {
        const Canvas* c = canvasOf(s->object());
        if (!s->heldBy(pc.id)) h.control.reset();  // let go meanwhile: no more drags
        else if (c && s->isInteractable()) s->pointerDrag(toCanvas(pc.position, *c));
      }
    } else if (!pc.down && h.wasDown) {
      // Clicks only if the pointer is still over the control it pressed; let go elsewhere, the
      // control is released without one.
      if (Selectable* s = h.control.get()) release(*s, under == s, pc.id);
      h.control.reset();
    }
    h.wasDown = pc.down;
  }
  // Contacts that are gone (a finger lifted off the list) release without a click.
  for (auto it = held_.begin(); it != held_.end();) {
    const bool present = std::any_of(pointer_.contacts.begin(), pointer_.contacts.end(),
                                     [&](const PointerContact& pc) { return pc.id == it->first; });
    if (present) {
      ++it;
      continue;
    }
    if (Selectable* s = it->second.control.get()) release(*s, false, it->first);
    // erase returns the next entry, which keeps the loop valid while it removes.
    it = held_.erase(it);
  }
  if (hovered_.get() != hoverNow) {
    if (Selectable* old = hovered_.get()) old->setHovered(false);
    hovered_.reset(hoverNow);
  }
  if (hoverNow) hoverNow->setHovered(true);
  if (pointer_.backPressed) runBack();
  // Cleared so that one key press runs the back action once, even if no new pointer state is set
  // before the next frame.
  pointer_.backPressed = false;
}

void UiSystem::runBack() {
  // Each enabled action overwrites the one before, leaving the last in draw order, the topmost. It
  // is invoked after the walks, so its handler cannot change a tree still being visited.
  BackAction* top = nullptr;
  for (Canvas* canvas : canvasesInDrawOrder(engine_))
    walk(canvas->object(), {}, nullptr, true, [&](Object& o, const Rect&, Selectable*) {
      for (BackAction* b : o.getComponents<BackAction>())
        if (b->enabled()) top = b;
    });
  if (top) top->onBack.invoke();
  else if (onBackUnhandled) onBackUnhandled();
}

void UiSystem::beginFrame() { processPointer(); }

void UiSystem::render() { draw(); }

void UiSystem::sceneChanged() {
  // Controls that outlive the old scene are let go too.
  for (auto& [id, h] : held_)
    if (Selectable* s = h.control.get()) release(*s, false, id);
  held_.clear();
  hovered_.reset();
}

// A control outside a drawn canvas is refreshed too: that shows nowhere.
void UiSystem::refreshLooks() {
  for (Selectable* s : engine_.componentsOf<Selectable>())
    if (!s->object().markedForDestroy()) s->refreshLook();
  for (Slider* s : engine_.componentsOf<Slider>())
    if (!s->object().markedForDestroy()) s->placeParts();
}

void UiSystem::draw() {
  // Looks follow the controls' state even when nothing is drawn.
  refreshLooks();
  if (!painter_) return;
  const auto canvases = canvasesInDrawOrder(engine_);
  painter_->begin(static_cast<int>(screen_.x), static_cast<int>(screen_.y));
  for (Canvas* canvas : canvases) {
    // Each canvas has its own scale, so it is worked out inside the loop.
    const float scale = canvas->scaling().scaleFor(screen_);
    const Rect root = canvas->scaling().canvasRect(screen_);
    walk(canvas->object(), root, nullptr, true, [&](Object& o, const Rect& r, Selectable*) {
      for (Graphic* g : o.getComponents<Graphic>())
        if (g->enabled()) drawGraphic(*painter_, *g, r, scale, screen_.y);
    });
  }
  painter_->end();
}

}  // namespace sl::ui
