#pragma once
// Scene objects: name, tag, active flag, a transform in a parent/child tree,
// and components. Objects are owned by their parent (or their scene when they
// are roots); everybody else holds them through Ref<Object>.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sl {

class Object;
class Component;
class Scene;
class Engine;
class Transform;

// Told when a transform it watches, or an ancestor of that transform, changes
// (position, rotation, scale or parent). The call comes at once, from inside
// the setter, so a watcher only takes note and does its work later. Systems
// that mirror poses (physics) use it so that objects that stay still cost
// them nothing.
class TransformWatcher {
 public:
  virtual void transformMoved(Transform& watched) = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation and scale of an object relative to its parent, with
// world-space reads and writes. The tree itself lives on Object.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Object& object() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) { localPos_ = p; touch(); }
  void setLocalRotation(Quat q) {
    localRot_ = q.normalized();
    touch();
    turned();
  }
  void setLocalScale(Vec3 s) { localScale_ = s; touch(); }
  Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setPositionAndRotation(Vec3 p, Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  // Turns the object so its forward points at `target`, its up towards `worldUp`.
  void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
  // Rotates about the object's own axes by Euler degrees.
  void rotate(Vec3 eulerDeg);
  // Rotates about a world axis through the object's position.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void translate(Vec3 delta) { setPosition(position() + delta); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  // Counter bumped whenever this transform or one of its ancestors changes;
  // lets other systems notice moves made by game code.
  unsigned long long version() const;

  // Tells `w` of every change to this transform or one of its ancestors
  // until unwatch. A move costs nothing more while nothing in the moved
  // subtree is watched. A watcher must unwatch before it goes away.
  void watch(TransformWatcher* w);
  void unwatch(TransformWatcher* w);
  bool watched() const { return !watchers_.empty(); }

 private:
  friend class Object;
  void touch();
  // After a touch() that may change the world rotation (a turn, a new parent).
  void turned() { turnedAt_ = version_; }
  // The latest turn of this transform or an ancestor.
  unsigned long long turnVersion() const;
  void tellWatchers();
  // Adds `delta` to the watch count of every ancestor.
  void countInAncestors(long delta);
  Object& owner_;
  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_{1, 1, 1};
  unsigned long long version_ = 0;
  unsigned long long turnedAt_ = 0;  // version_ at the last turn
  // The world position and rotation as last worked out from the parents,
  // read many times a frame, and what they were worked out at: version() + 1
  // for the position, turnVersion() + 1 for the rotation (0: never). The
  // position changes with any change up the chain, the rotation only with a
  // turn (a coin that bobs as it spins keeps its rotation between spins).
  mutable Vec3 worldPos_{};
  mutable Quat worldRot_{};
  mutable unsigned long long worldPosFor_ = 0, worldRotFor_ = 0;
  std::vector<TransformWatcher*> watchers_;
  unsigned long watchedInTree_ = 0;  // watches on this transform and its descendants
};

class Object : public Tracked {
 public:
  explicit Object(std::string name = "Object");
  ~Object() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }

  // Own flag, and whether it and all its ancestors are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Finds a descendant by a path of names separated by '/'.
  Object* find(std::string_view path) const;
  // Moves this object under `newParent` (nullptr: a root of its scene).
  // With keepWorldPose the world position, rotation and scale stay.
  void setParent(Object* newParent, bool keepWorldPose = true);
  // Path of names from the root, separated by '/'.
  std::string path() const;
  bool isDescendantOf(const Object* other) const;

  Scene* scene() const { return scene_; }
  // True once destruction has been asked for (the object may live until the frame's end).
  bool markedForDestroy() const { return markedForDestroy_; }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T> T* getComponent() const;
  template <class T> std::vector<T*> getComponents() const;
  template <class T> T* getComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* getComponentInParent() const;
  // Adds a component of type T. On an active object its creation and enabled
  // steps run before this returns.
  template <class T> T* addComponent();
  // Adds an already-constructed component (used by the loader and the registry).
  Component* addComponent(std::unique_ptr<Component> c, bool runLifecycle = true);
  Component* findComponentByTypeName(std::string_view typeName) const;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class SceneBuilder;

  void refreshActiveInHierarchy(bool parentActive, std::vector<Object*>& changed);
  void collectTree(std::vector<Object*>& out);
  void touchTree();

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once in a scene with active ancestors
  bool markedForDestroy_ = false;
  Transform transform_;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sl

#include "platform/core/component.h"

namespace sl {

// The component as a T, or nullptr when it is none: what dynamic_cast says.
// Components are looked up by type many times a frame, and a dynamic_cast
// walks the class tree (and compares type names) each time: the answer only
// depends on the component's own class, so each thread remembers it per
// class, for a few classes per T, and a lookup then costs a pointer compare.
// A class not remembered (or pushed out by another) is cast again.
template <class T> T* componentAs(Component* c) {
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // where the T starts within the component
    bool is = false;
  };
  if (!c) return nullptr;
  constexpr std::size_t kSlots = 16;
  thread_local Known known[kSlots];
  const std::type_info* type = &typeid(*c);
  Known& k = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
  if (k.type != type) {
    T* t = dynamic_cast<T*>(c);
    k.type = type;
    k.is = t != nullptr;
    k.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    return t;
  }
  return k.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
}


template <class T> T* Object::getComponent() const {
  for (auto& c : components_)
    if (!c->removed())
      if (auto* t = componentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T> std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->removed())
      if (auto* t = componentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <class T> T* Object::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T> std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (auto* t : getComponents<T>()) out.push_back(t);
  for (auto& ch : children_)
    for (auto* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T> T* Object::getComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (auto* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T> T* Object::addComponent() {
  auto c = std::make_unique<T>();
  T* raw = c.get();
  addComponent(std::move(c));
  return raw;
}

}  // namespace sl
