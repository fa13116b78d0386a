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

class Behaviour;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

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

  // This component as a behaviour, or nullptr: lets the engine tell the two
  // apart without a cast when components come and go.
  virtual Behaviour* asBehaviour() { return nullptr; }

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
  bool listed_ = false;         // in one of the engine's lists by kind
  bool unlisting_ = false;      // leaving those lists (being destroyed)
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  Behaviour* asBehaviour() override { return this; }

  // Called by the frame loop, in this order within a frame. The per-frame
  // steps left as they are here tell the engine so when first called, and the
  // engine stops calling them (a behaviour costs nothing in a step it does
  // not take part in).
  virtual void onFirstFrame() {}
  virtual void onPhysicsStep() { absent(kPhysicsStep); }
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}
  virtual void onFrame() { absent(kFrameStep); }
  virtual void onAfterFrame() { absent(kAfterFrameStep); }
  virtual void onDraw() { absent(kDrawStep); }
  // The inverse-kinematics pass sets limb goals; the solve step after it
  // moves the rigs' limbs to them.
  virtual void onIkPass() { absent(kIkPassStep); }
  virtual void onIkSolve() { absent(kIkSolveStep); }

  // The per-frame steps, as the engine keeps a list for each.
  enum Step { kPhysicsStep, kFrameStep, kAfterFrameStep, kIkPassStep, kIkSolveStep, kDrawStep, kStepCount };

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
  void absent(Step s) { absentSteps_ |= 1u << s; }
  bool started_ = false;
  bool inStartQueue_ = false;
  unsigned absentSteps_ = 0;  // steps this behaviour was found not to take
  int listIndex_ = -1;  // slot in the engine's behaviour list
  int stepSlot_[kStepCount] = {-1, -1, -1, -1, -1, -1};  // slots in the per-step lists
};

}  // namespace sl
