/*
 * Keeps the scene tree consistent as objects move, switch on or off and change parents. Transforms
 * store local values and work out world ones by walking up the parents; a setter goes through
 * touch(), whose new stamp makes cached world poses below it stale without visiting them. Changes
 * of active state are first gathered over the whole subtree, then handed to the current Engine in
 * one call.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace sl {
namespace {
unsigned long long g_transformStamp = 0;
}

// ---- Transform -------------------------------------------------------------

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

Vec3 Transform::transformPoint(Vec3 p) const {
  Vec3 q = localPos_ + localRot_ * scale(localScale_, p);
  const Transform* par = parent();
  return par ? par->transformPoint(q) : q;
}

// Undoes transformPoint from the root down: parents first, then this offset, rotation and scale.
// With offset 1 and scale 2 on x and no rotation, 5 becomes (5 - 1) / 2 = 2. An axis of zero scale
// gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 w) const {
  const Transform* par = parent();
  Vec3 q = par ? par->inverseTransformPoint(w) : w;
  q = localRot_.conjugate() * (q - localPos_);
  auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {safeDiv(q.x, localScale_.x), safeDiv(q.y, localScale_.y), safeDiv(q.z, localScale_.z)};
}

Vec3 Transform::position() const {
  const Transform* par = parent();
  if (!par) return localPos_;
  // The + 1 keeps an untouched chain, whose version is 0, from matching the 0 of an empty cache.
  const unsigned long long now = version() + 1;
  if (worldPosFor_ != now) {
    worldPos_ = par->transformPoint(localPos_);
    worldPosFor_ = now;
  }
  return worldPos_;
}

Quat Transform::rotation() const {
  const Transform* par = parent();
  if (!par) return localRot_;
  const unsigned long long now = turnVersion() + 1;
  if (worldRotFor_ != now) {
    worldRot_ = (par->rotation() * localRot_).normalized();
    worldRotFor_ = now;
  }
  return worldRot_;
}

Vec3 Transform::lossyScale() const {
  const Transform* par = parent();
  return par ? scale(par->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vec3 p) {
  const Transform* par = parent();
  localPos_ = par ? par->inverseTransformPoint(p) : p;
  touch();
}

// World is parent * local, so local is the parent's inverse * world; the conjugate serves as
// inverse because rotations are kept at unit length.
void Transform::setRotation(Quat q) {
  const Transform* par = parent();
  localRot_ = (par ? par->rotation().conjugate() * q : q).normalized();
  touch();
  turned();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::rotate(Vec3 eulerDeg) { setLocalRotation(localRot_ * Quat::euler(eulerDeg)); }

// Swings the position round `point` and turns the object by the same amount. From (2, 0, 0), 90
// degrees about y through (1, 0, 0) turns the offset (1, 0, 0) into (0, 0, -1), giving (1, 0, -1).
void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::axisAngle(axis, degrees);
  Vec3 p = point + q * (position() - point);
  Quat r = q * rotation();
  setPosition(p);
  setRotation(r);
}

unsigned long long Transform::turnVersion() const {
  unsigned long long v = turnedAt_;
  for (const Transform* t = parent(); t; t = t->parent()) v = std::max(v, t->turnedAt_);
  return v;
}

// Changes are not pushed down the tree; a reader walks up and takes the newest stamp: own 7 under
// a parent at 12 gives 12.
unsigned long long Transform::version() const {
  unsigned long long v = version_;
  for (const Transform* t = parent(); t; t = t->parent()) v = std::max(v, t->version_);
  return v;
}

// Each change takes a fresh stamp from one process-wide counter, so version()
// stays comparable when an object moves to another parent.
void Transform::touch() {
  version_ = ++g_transformStamp;
  if (watchedInTree_) tellWatchers();
}

// Goes only into branches that hold a watch. The loop runs over watchers_ itself, so
// transformMoved must not watch or unwatch on this transform.
void Transform::tellWatchers() {
  for (TransformWatcher* w : watchers_) w->transformMoved(*this);
  for (auto& c : owner_.children_)
    if (c->transform_.watchedInTree_) c->transform_.tellWatchers();
}

// A negative delta wraps when cast to unsigned and the addition wraps back, so -1 takes one off.
void Transform::countInAncestors(long delta) {
  for (Transform* t = parent(); t; t = t->parent()) t->watchedInTree_ += static_cast<unsigned long>(delta);
}

void Transform::watch(TransformWatcher* w) {
  if (!w || std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end()) return;
  watchers_.push_back(w);
  ++watchedInTree_;
  countInAncestors(1);
}

void Transform::unwatch(TransformWatcher* w) {
  auto it = std::find(watchers_.begin(), watchers_.end(), w);
  if (it == watchers_.end()) return;
  watchers_.erase(it);
  --watchedInTree_;
  countInAncestors(-1);
}

}  // namespace sl

namespace sl {

// ---- Object ----------------------------------------------------------------

Object::Object(std::string name) : name_(std::move(name)), transform_(*this) {}

// Clearing by hand is needed because members go in reverse order of declaration, which would
// destroy components_ before children_.
Object::~Object() {
  // Children first, then components, so handles to children expire before
  // the parent's components are torn down.
  children_.clear();
  components_.clear();
}

void Object::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr);
  std::vector<Object*> changed;
  refreshActiveInHierarchy(parentActive, changed);
  if (scene_ && !changed.empty() && Engine::hasCurrent()) Engine::current().activationChanged(changed);
}

// Lists an object only when its effective state flips, parents before children. Switching a parent
// on leaves out a child whose own flag is off, and everything below that child.
void Object::refreshActiveInHierarchy(bool parentActive, std::vector<Object*>& changed) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (auto& c : children_) c->refreshActiveInHierarchy(now, changed);
}

void Object::collectTree(std::vector<Object*>& out) {
  out.push_back(this);
  for (auto& c : children_) c->collectTree(out);
}

// Empty and '.' segments are skipped, so a//b finds what a/b does and an empty path gives this
// object. The first child with a matching name is taken, without trying later siblings of that
// name.
Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (head.empty() || head == ".") continue;
    const Object* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == head) { next = c.get(); break; }
    cur = next;
  }
  return const_cast<Object*>(cur);
}

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

bool Object::isDescendantOf(const Object* other) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  if (newParent == this || (newParent && newParent->isDescendantOf(this))) return;
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  Vec3 ws = transform_.lossyScale();

  // Take ownership out of the current owner.
  std::unique_ptr<Object> self;
  // The pointer is moved out before erase, which would otherwise destroy this object.
  auto takeFrom = [&](std::vector<std::unique_ptr<Object>>& v) {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == this) { self = std::move(*it); v.erase(it); return; }
  };
  if (parent_) takeFrom(parent_->children_);
  else if (scene_) takeFrom(scene_->roots_);
  if (!self) return;  // a detached root: owned by a builder, cannot move

  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  // Watches below this object move with it to the new ancestors.
  const long watches = static_cast<long>(transform_.watchedInTree_);
  // countInAncestors follows parent_, so the old chain is reduced before the link changes and the
  // new one raised after.
  if (watches) transform_.countInAncestors(-watches);
  parent_ = newParent;
  if (watches) transform_.countInAncestors(watches);
  if (newParent) newParent->children_.push_back(std::move(self));
  else targetScene->roots_.push_back(std::move(self));
  if (targetScene != scene_) {
    std::vector<Object*> tree;
    collectTree(tree);
    for (Object* o : tree) o->scene_ = targetScene;
  }

  if (keepWorldPose) {
    transform_.setPosition(wp);
    transform_.setRotation(wr);
    Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3::one();
    auto d = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    transform_.setLocalScale({d(ws.x, ps.x), d(ws.y, ps.y), d(ws.z, ps.z)});
  }
  // Needed even without keepWorldPose: the local values stay, but the new chain alters the world
  // pose, and the fresh stamp makes the cached one stale.
  transform_.touch();
  transform_.turned();

  bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr);
  std::vector<Object*> changed;
  refreshActiveInHierarchy(parentActive, changed);
  if (scene_ && !changed.empty() && Engine::hasCurrent()) Engine::current().activationChanged(changed);
}

Component* Object::addComponent(std::unique_ptr<Component> c, bool runLifecycle) {
  Component* raw = c.get();
  raw->object_ = this;
  // typeid of the object, not of the pointer, gives the concrete class; findComponentByTypeName
  // passes over a component left without a type.
  if (!raw->type_) raw->type_ = TypeRegistry::global().find(std::type_index(typeid(*raw)));
  components_.push_back(std::move(c));
  if (runLifecycle && scene_ && Engine::hasCurrent()) Engine::current().componentAdded(*raw);
  return raw;
}

Component* Object::findComponentByTypeName(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->removed() && c->typeInfo() && c->typeInfo()->name == typeName) return c.get();
  return nullptr;
}

}  // namespace sl
