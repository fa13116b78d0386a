#pragma once
// The engine: scenes and their objects, the frame loop, time, delayed calls,
// routines, destruction and searches. One engine is current per process
// (tests make a fresh one per case).
//
// One frame, in order:
//   1. input events (systems' beginFrame)
//   2. before-the-first-frame steps that are due
//   3. physics steps: while a full step length of scaled time is due, each
//      behaviour's physics step, one simulation step, then trigger callbacks
//   4. each behaviour's frame step
//   5. delayed calls that are due, then routines whose wait is over
//   6. each behaviour's after-frame step; the inverse-kinematics pass (limb
//      goals), then the rigs' solve step
//   7. scene switch when due; rendering; the drawing pass; present
//   8. end-of-frame routines; deferred destruction; frame count + 1
//
// While the application is paused (another screen in front of it, as a
// full-screen ad is on a phone) a frame runs only the systems' steps 1 and 7
// and the frame count: no behaviour step, physics step, delayed call,
// routine, scene switch or destruction runs, and scaled time stands still.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/content.h"
#include "platform/core/frame_stats.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/template_ref.h"
#include "platform/core/time.h"

namespace sl {

struct InvokeQueue;
struct RoutineList;

// A platform system that takes part in the frame: input, physics, rendering.
class System {
 public:
  virtual ~System() = default;
  virtual void beginFrame() {}                 // step 1
  virtual void physicsStep(float stepLength) {}  // step 3, after behaviours' physics steps
  virtual void afterPhysicsStep() {}           // step 3, trigger callbacks
  virtual void render() {}                     // step 7, before the drawing pass
  virtual void present() {}                    // step 7, after the drawing pass
  virtual void endFrame() {}                   // step 8
  virtual void sceneChanged() {}               // after a scene switch
  // The part of the frame its work is counted in (see frame_stats.h).
  virtual FrameCost frameCost() const { return FrameCost::Other; }
};

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  Object* findRoot(std::string_view name) const;

 private:
  friend class Engine;
  friend class Object;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<Object>> roots_;
};

// A scene load in the background: progress 0..1, held at 0.9 until the
// switch is allowed; the switch then happens at the end of a later frame.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;
  bool allowSwitch = true;
  bool done = false;
  bool failed = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool hasCurrent();

  Time& time() { return time_; }
  Random& random() { return random_; }
  Content& content() { return *content_; }

  void addSystem(System* s);
  void removeSystem(System* s);

  // ---- objects --------------------------------------------------------
  // A new empty object in the loaded scene (or under `parent`).
  Object* createObject(const std::string& name, Object* parent = nullptr);
  // Copies a template; the copy's creation and enabled steps run before this returns.
  Object* instantiate(const TemplateRef& t, Object* parent = nullptr);
  Object* instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Marks the object for destruction at the end of the frame, or after
  // `delay` scaled seconds.
  void destroy(Object* o, float delay = 0);
  void destroy(Component* c);
  // Destroys at once: disabled steps, destruction steps, then it is gone.
  void destroyImmediate(Object* o);
  // Moves a root object into the persistent scene that survives scene loads.
  void keepAcrossLoads(Object* o);
  // Puts detached objects (built by the loader) into a scene and runs their
  // creation steps in tree order.
  void attach(std::vector<std::unique_ptr<Object>> roots, Object* parent, Scene* scene = nullptr);

  // ---- searches: the loaded scene, then the persistent one; active objects only
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // By name anywhere, or by a path of names from a root ("Canvas/Panel/Play").
  Object* find(std::string_view nameOrPath) const;
  template <class T> T* findFirst(bool includeInactive = false) const;
  template <class T> std::vector<T*> findAll(bool includeInactive = false) const;
  void forEachObject(const std::function<void(Object&)>& fn, bool includeInactive = true) const;
  // Every component of type T (or derived from it) on an active object, in
  // the order they were created (the loaded scene's first). The engine keeps a list per type asked for,
  // updated as components are created and destroyed, so this costs the number
  // of such components, not a walk of the scene.
  template <class T> std::vector<T*> componentsOf() const;
  // The first of componentsOf<T>() that `accept` takes, without making the list.
  template <class T, class F> T* firstOf(F&& accept) const;

  // ---- scenes ---------------------------------------------------------
  Scene* loadedScene() const { return loaded_.get(); }
  Scene* persistentScene() const { return persistent_.get(); }
  const std::string& sceneName() const { return loaded_->name(); }
  int sceneIndex() const { return loaded_->buildIndex(); }
  // Switches at the end of the current frame (step 7).
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  std::shared_ptr<SceneLoad> loadSceneInBackground(const std::string& name);
  // Loads a scene now, outside the frame loop (start-up and tests). False on error.
  bool loadSceneNow(const std::string& name);
  bool sceneSwitchPending() const;

  // ---- loop -----------------------------------------------------------
  void frame(double realSeconds);
  // Runs frames from a clock until `stop` returns true or quit is asked.
  void run(Clock& clock, const std::function<bool()>& stop = {});
  void runFrames(int n, double step = 1.0 / 60.0);
  // Runs whole frames of `step` until `seconds` of game time have passed (or
  // of real time, when the time scale is 0).
  void runSeconds(double seconds, double step = 1.0 / 60.0);
  // Pauses the game behind another screen (see the frame order above). A
  // system that resumes it in its step 1 lets the rest of that frame run.
  void setAppPaused(bool paused) { appPaused_ = paused; }
  bool appPaused() const { return appPaused_; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- what frames and loads cost (frame_stats.h) ----------------------
  // The last scene load, measured whether or not frame costs are.
  const SceneLoadTime& lastSceneLoad() const { return lastLoad_; }
  void setFrameCostsMeasured(bool on) { measureCosts_ = on; }
  // Counts the work from here on in `part` of the frame's costs and returns
  // the part that was counting, to switch back to when the work is done.
  FrameCost countCostIn(FrameCost part) {
    const FrameCost was = meter_.current();
    meter_.switchTo(part);
    return was;
  }
  bool frameCostsMeasured() const { return measureCosts_; }
  // The frame count and CPU time per part since the last take (or the start).
  FrameCostTotals takeFrameCosts();

  // ---- delayed calls and routines (Behaviour's methods forward here) ----
  void invoke(Behaviour& b, std::string_view op, float delay, float rate);
  void cancelInvoke(Behaviour& b, std::string_view op);  // "" = all
  bool isInvoking(const Behaviour& b, std::string_view op) const;
  std::size_t pendingInvokes() const;
  RoutineHandle startRoutine(Behaviour& b, Routine r);
  void stopRoutine(const RoutineHandle& h);
  void stopRoutines(const Behaviour& b);
  std::size_t runningRoutines() const;

  // ---- used by objects and components ----------------------------------
  void componentAdded(Component& c);
  void activationChanged(const std::vector<Object*>& changed);
  void componentEnabledChanged(Component& c);
  void unlist(Component& c);
  std::size_t behaviourCount() const;

 private:
  void runCreation(Object& o);
  void createAndEnable(const Ref<Object>& r);
  Object* attachOne(std::unique_ptr<Object> root, Object* parent);
  void createComponent(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void registerBehaviour(Behaviour& b);
  void unregisterBehaviour(Behaviour& b);
  void destroyNow(Object* o);
  void flushDestroyed();
  void runStartSteps();
  void runPhysics();
  // Runs one step of every system, each counted in its own part of the frame.
  void eachSystem(void (System::*step)());
  template <class F> void forBehaviours(Behaviour::Step step, F&& f);
  struct KindList {
    bool (*matches)(Component*);
    std::vector<Component*> items;
  };
  static int newKindId();
  template <class T> static int kindId() {
    static const int id = newKindId();
    return id;
  }
  const std::vector<Component*>& kindItems(int id, bool (*matches)(Component*)) const;
  void listComponent(Component& c);
  void unlistMarked();
  void runDueInvokes();
  void resumeRoutines(bool endOfFrame);
  void processSceneSwitch();
  bool switchTo(const std::string& name, std::vector<std::unique_ptr<Object>>* prebuilt);
  void sweepBehaviourList();

  Time time_;
  Random random_;
  std::unique_ptr<Content> content_;
  std::vector<System*> systems_;
  std::unique_ptr<Scene> loaded_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Behaviour*> behaviours_;
  std::size_t behaviourHoles_ = 0;
  struct StepList {
    std::vector<Behaviour*> items;
    std::size_t holes = 0;
  };
  StepList stepLists_[Behaviour::kStepCount];
  mutable std::vector<std::unique_ptr<KindList>> kinds_;  // by kind id; null until asked for
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponents_;
  struct DelayedDestroy { Ref<Object> obj; double due; };
  std::vector<DelayedDestroy> delayedDestroy_;
  std::unique_ptr<InvokeQueue> invokes_;
  std::unique_ptr<RoutineList> routines_;
  double physicsAccum_ = 0;
  std::string pendingScene_;
  std::shared_ptr<SceneLoad> backgroundLoad_;
  std::vector<std::unique_ptr<Object>> backgroundBuilt_;
  bool backgroundBuiltReady_ = false;
  bool quitRequested_ = false;
  bool appPaused_ = false;
  Engine* previous_ = nullptr;
  bool measureCosts_ = false;
  FrameCostMeter meter_;
  SceneLoadTime lastLoad_;
  double backgroundBuildMs_ = 0;  // a background load's build, counted into its switch
};

template <class T> T* Engine::findFirst(bool includeInactive) const {
  for (Scene* s : {loaded_.get(), persistent_.get()})
    for (auto& r : s->roots())
      if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T> std::vector<T*> Engine::findAll(bool includeInactive) const {
  std::vector<T*> out;
  for (Scene* s : {loaded_.get(), persistent_.get()})
    for (auto& r : s->roots())
      for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T, class F> T* Engine::firstOf(F&& accept) const {
  const auto& items = kindItems(kindId<T>(), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
  // The loaded scene's first, then the persistent scene's, as searches go.
  for (Scene* s : {loaded_.get(), persistent_.get()})
    for (Component* c : items)
      if (!c->removed() && c->object().activeInHierarchy() && c->object().scene() == s)
        if (T* t = static_cast<T*>(c); accept(*t)) return t;
  return nullptr;
}

template <class T> std::vector<T*> Engine::componentsOf() const {
  std::vector<T*> out;
  firstOf<T>([&out](T& t) {
    out.push_back(&t);
    return false;
  });
  return out;
}

// Short forms for game code.
inline Engine& engine() { return Engine::current(); }
inline Time& gameTime() { return Engine::current().time(); }

}  // namespace sl
