#pragma once
// Components and behaviours. A component lives on one object; a behaviour is
// a component with an enabled flag and optional callbacks that the frame loop
// calls. Override only the callbacks you need.
#include <coroutine>
#include <string>
#include <string_view>

#include "platform/core/ref.h"

namespace sl {

class Object;
class Transform;
class Collider;  // defined by the physics layer
struct TypeInfo;
class Routine;
struct RoutineHandle;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  Object& object() const { return *object_; }
  Transform& transform() const;
  // The registered type of this component (nullptr for unregistered types).
  const TypeInfo* typeInfo() const { return type_; }
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool removed() const { return removed_; }
  bool created() const { return created_; }

  // Lifecycle steps, for every kind of component.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class Object;
  friend class Engine;
  friend class SceneBuilder;
  friend class TypeRegistry;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool removed_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  // Called by the frame loop, in this order within a frame.
  virtual void onFirstFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}
  virtual void onFrame() {}
  virtual void onAfterFrame() {}
  virtual void onDraw() {}
  // The inverse-kinematics pass sets limb goals; the solve step after it
  // moves the rigs' limbs to them.
  virtual void onIkPass() {}
  virtual void onIkSolve() {}

  // Delayed calls of this behaviour's registered operations, in scaled seconds.
  void invoke(std::string_view operation, float delay);
  void invokeRepeating(std::string_view operation, float delay, float rate);
  void cancelInvoke();
  void cancelInvoke(std::string_view operation);
  bool isInvoking() const;
  bool isInvoking(std::string_view operation) const;

  // Routines owned by this behaviour. They stop when the object is
  // deactivated or destroyed.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& h);
  void stopAllRoutines();

 private:
  friend class Engine;
  bool started_ = false;
  bool inStartQueue_ = false;
  int listIndex_ = -1;  // slot in the engine's behaviour list
};

}  // namespace sl
