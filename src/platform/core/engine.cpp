/*
 * Runs the game loop and owns the running state behind it: the loaded scene, the persistent scene,
 * delayed calls, routines and the lists of behaviours per step. Objects enter through attach(),
 * which places them in a tree and then runs their creation and enabled steps; they leave through
 * destroyNow(), at once or when frame() flushes the destroy queues near its end. Callbacks can
 * create, destroy or deactivate objects at almost any point, so the code holds Ref handles across
 * them, sets state flags before calling out, and leaves holes in lists that are closed once the
 * frame's walks are over. Queued scene switches happen at one fixed place in the frame, after the
 * behaviours' steps and before drawing.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/core/content.h"
#include "platform/core/type_registry.h"

namespace sl {
namespace {
// The engine built last. The constructor saves the one before it and the destructor puts that
// back, so nested engines have to end in the reverse order of their creation.
Engine* g_current = nullptr;
// Slack in seconds added to the clock when it is compared with a due time, so that a tiny rounding
// error does not put a call or a wait off by a whole frame.
constexpr double kEps = 1e-9;
constexpr int kMaxStepsPerFrame = 100;
}  // namespace

// ---- delayed calls ----------------------------------------------------------

struct InvokeQueue {
  // One delayed call. `target` tells whether the behaviour still exists; `owner` is a bare address
  // used for comparing and must not be followed, as it may outlive the behaviour.
  struct Entry {
    double due;
    float rate;  // > 0 repeats
    Ref<Behaviour> target;
    const Behaviour* owner;
    const OperationInfo* op;
    // Set by cancelInvoke(). The key stays queued, and the slot is given back when its due time
    // comes.
    bool dead;
    bool free = false;  // the slot holds no call
  };
  // Calls come out in order of due time, then of scheduling.
  struct Key {
    double due;
    // Taken from a counter that grows with each scheduling, so calls with equal due times run in
    // the order they were asked for.
    std::uint64_t seq;
    std::uint32_t slot;
    bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
  };
  // The standard heap functions keep the greatest element in front; this reversed comparison makes
  // that the earliest key.
  static bool later(const Key& a, const Key& b) { return b < a; }

  // The queue is a calendar: a ring of buckets, each a short span of game
  // time, holding the keys due in it in no order; a bucket is sorted when its
  // calls come due. Scheduling is an append, and running a call costs its
  // share of sorting a small bucket (a heap would walk its height in cache
  // misses per call). Keys beyond the ring's span wait in a heap and move into
  // the ring as it comes round to them. The entries stay put in a pool whose
  // slots are reused.
  static constexpr double kBucketsPerSecond = 256;
  static constexpr std::uint64_t kBuckets = 2048;  // 8 seconds ahead
  std::vector<Entry> pool;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::vector<Key>> ring = std::vector<std::vector<Key>>(kBuckets);
  // Keys in the whole ring. At zero, runDue() can jump ahead instead of stepping through empty
  // buckets.
  std::size_t inRing = 0;
  std::uint64_t cursor = 0;  // every bucket before this one has run
  std::vector<Key> far;      // a heap (least first) of keys beyond the ring
  std::vector<Key> held;     // scheduled while the due calls run: they wait for the next frame
  std::uint64_t nextSeq = 0;
  // The entry being run: its due time is the base of calls it schedules, so
  // chains of delays do not drift by a frame per link.
  bool running = false;
  bool passing = false;  // the due calls of a frame are running
  double runningDue = 0;
  std::uint32_t runningSlot = 0;
  const Behaviour* runningOwner = nullptr;
  const OperationInfo* runningOp = nullptr;
  bool runningCancelled = false;

  // The bucket number since time zero, not yet wrapped to the ring: a due time of 1.5 s gives 384.
  // Negative times and NaN give 0, and huge ones are capped first because converting a double
  // beyond the integer's range is undefined.
  static std::uint64_t bucketOf(double due) {
    const double b = due * kBucketsPerSecond;
    if (!(b > 0)) return 0;
    if (b >= 1e18) return 1'000'000'000'000'000'000ull;  // never, as good as
    return static_cast<std::uint64_t>(b);
  }
  // A key due before the cursor (a repeat shorter than a bucket) goes in the
  // cursor's bucket: sorting puts it first there.
  void insert(const Key& k) {
    const std::uint64_t b = std::max(bucketOf(k.due), cursor);
    // Just one turn of the ring is let in, so two different bucket numbers cannot share a place.
    // With the cursor at 100, bucket 2147 goes to place 99, while 2148 would fall on the cursor's
    // own place and goes to the heap.
    if (b < cursor + kBuckets) {
      ring[b % kBuckets].push_back(k);
      ++inRing;
    } else {
      far.push_back(k);
      std::push_heap(far.begin(), far.end(), later);
    }
  }
  // Moves the far keys that the ring now spans into it.
  void refill() {
    // The test is the same as the one in insert(), so a key taken off the heap lands in the ring
    // and does not come back here. It has to run after the cursor moves, or a far key could be
    // passed by.
    while (!far.empty() && bucketOf(far.front().due) < cursor + kBuckets) {
      std::pop_heap(far.begin(), far.end(), later);
      const Key k = far.back();
      far.pop_back();
      insert(k);
    }
  }
  // Queues a slot whose due time is set.
  void schedule(std::uint32_t slot) {
    // The sequence number is taken here even for a held key, so waiting in `held` does not change
    // its rank among calls of the same due time.
    const Key k{pool[slot].due, nextSeq++, slot};
    if (passing) held.push_back(k);
    else insert(k);
  }
  void push(Entry e) {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
      // The whole entry is overwritten, which also clears the `free` mark of the slot's last use.
      pool[slot] = std::move(e);
    } else {
      slot = static_cast<std::uint32_t>(pool.size());
      pool.push_back(std::move(e));
    }
    schedule(slot);
  }
  // Call this just for a slot whose key has been taken out for running. A key still queued would
  // otherwise run whatever call reuses the slot.
  void release(std::uint32_t slot) {
    pool[slot].target.reset();
    pool[slot].free = true;
    freeSlots.push_back(slot);
  }
  // Runs `run(slot)` for every key due by `limit`, in order. Calls scheduled
  // meanwhile wait in `held` and join the queue at the end.
  template <class Run> void runDue(double limit, Run&& run) {
    // The walk goes from the cursor's bucket to the one holding `limit`. Within that last bucket
    // some keys may be due and others not: with a limit of 0.010 s, keys at 0.009 and 0.0115 both
    // lie in bucket 2, and the second stays for a later frame.
    const std::uint64_t last = bucketOf(limit);
    passing = true;
    while (true) {
      refill();
      if (inRing == 0) {
        // Nothing in the ring's span: on to the first far key, or to now.
        if (!far.empty() && bucketOf(far.front().due) <= last) {
          // Jumping is sound because the ring is empty, so no bucket in between holds a key. The
          // next round's refill() then brings the far key in.
          cursor = bucketOf(far.front().due);
          continue;
        }
        cursor = std::max(cursor, last);
        break;
      }
      // This reference stays good while calls run: the ring is not resized, and new keys go to
      // `held` rather than into a bucket.
      std::vector<Key>& bucket = ring[cursor % kBuckets];
      // What an earlier frame left in this bucket is still in order unless keys were added since,
      // so the check often saves the sort.
      if (!std::is_sorted(bucket.begin(), bucket.end())) std::sort(bucket.begin(), bucket.end());
      std::size_t n = 0;
      while (n < bucket.size() && bucket[n].due <= limit) run(bucket[n++].slot);
      bucket.erase(bucket.begin(), bucket.begin() + static_cast<std::ptrdiff_t>(n));
      inRing -= n;
      // The cursor stays on a bucket with keys left, and also on the bucket of `limit`, since more
      // of its span is still to come.
      if (!bucket.empty() || cursor >= last) break;
      ++cursor;
    }
    passing = false;
    // The cursor has settled by now, so a held key that is already overdue lands in its bucket and
    // runs on the next pass.
    for (const Key& k : held) insert(k);
    held.clear();
  }
  // Every scheduled entry, in no particular order (not the one running).
  template <class F> void forEachPending(F&& f) {
    // Walks the pool rather than the keys, so the cost grows with the most calls ever queued
    // together. Cancelled calls and calls whose target is gone are passed on too; the callers
    // filter them.
    for (std::uint32_t i = 0; i < pool.size(); ++i)
      if (!pool[i].free && !(running && i == runningSlot)) f(pool[i]);
  }
};

// ---- routines ---------------------------------------------------------------

struct RoutineList {
  // One coroutine, whose frame the list owns and sweep() destroys. `token` is there for its
  // lifetime alone: a RoutineHandle watches it, and resetting it tells the handle that the routine
  // is over.
  struct Entry {
    Routine::Handle h;
    Ref<Behaviour> owner;
    const Behaviour* ownerPtr;
    std::shared_ptr<char> token;
    bool stopped = false;
  };
  std::vector<Entry> list;
  int depth = 0;  // > 0 while a routine is being resumed

  // Does nothing while a routine is being resumed. A routine may stop itself or another, and
  // destroying a frame that is executing, or shifting the list under resumeRoutines(), would break
  // the pass; that pass sweeps when it ends.
  void sweep() {
    if (depth > 0) return;
    auto it = std::remove_if(list.begin(), list.end(), [](Entry& e) {
      if (e.stopped || !e.h || e.h.done()) {
        if (e.h) e.h.destroy();
        e.h = {};
        return true;
      }
      return false;
    });
    list.erase(it, list.end());
  }
};

// ---- engine -----------------------------------------------------------------

Engine::Engine()
    : content_(std::make_unique<Content>()),
      loaded_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("Persistent", -1)),
      invokes_(std::make_unique<InvokeQueue>()),
      routines_(std::make_unique<RoutineList>()) {
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Free everything without callbacks: systems may already be gone.
  for (auto& e : routines_->list)
    if (e.h) e.h.destroy();
  // The lists hold bare pointers into the scenes, so they are emptied before the objects are
  // freed. The current engine is put back last, so destructors that run here still find this one.
  routines_->list.clear();
  kinds_.clear();
  behaviours_.clear();
  for (auto& l : stepLists_) l.items.clear();
  startQueue_.clear();
  loaded_.reset();
  persistent_.reset();
  g_current = previous_;
}

// Needs an engine to exist; ask hasCurrent() first where that is not certain.
Engine& Engine::current() { return *g_current; }
bool Engine::hasCurrent() { return g_current != nullptr; }

// Adding a system twice has no effect. The order of adding is the order in which systems take
// their steps, and the engine does not own them.
void Engine::addSystem(System* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void Engine::removeSystem(System* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

// The first root of that name in scene order, active or not; nullptr when there is none.
Object* Scene::findRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

// ---- creation ---------------------------------------------------------------

namespace {
// Builds a template's objects, detached; nullptr (and a log line) on a loader error.
std::unique_ptr<Object> buildCopy(Content& content, const TemplateRef& t) {
  // An unset reference gives nullptr without a log line, unlike a template that fails to load.
  if (!t) return nullptr;
  try {
    return content.buildTemplate(t.path);
  } catch (const LoadError& e) {
    Log::error(std::string("template not copied: ") + e.what());
    return nullptr;
  }
}
}  // namespace

Object* Engine::attachOne(std::unique_ptr<Object> root, Object* parent) {
  Object* raw = root.get();
  std::vector<std::unique_ptr<Object>> v;
  v.push_back(std::move(root));
  attach(std::move(v), parent);
  return raw;
}

Object* Engine::createObject(const std::string& name, Object* parent) {
  return attachOne(std::make_unique<Object>(name), parent);
}

Object* Engine::instantiate(const TemplateRef& t, Object* parent) {
  auto root = buildCopy(*content_, t);
  return root ? attachOne(std::move(root), parent) : nullptr;
}

Object* Engine::instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Object* parent) {
  auto root = buildCopy(*content_, t);
  if (!root) return nullptr;
  // The pose is a world pose; store it relative to the parent before the
  // creation steps run, so they see where the copy is.
  Transform& tr = root->transform();
  if (parent) {
    tr.setLocalPosition(parent->transform().inverseTransformPoint(position));
    // The conjugate of a unit quaternion undoes its turn: under a parent turned by 90 degrees, a
    // copy asked to face 90 degrees gets a local turn of none. The scale stays the template's.
    tr.setLocalRotation(parent->transform().rotation().conjugate() * rotation);
  } else {
    tr.setLocalPosition(position);
    tr.setLocalRotation(rotation);
  }
  return attachOne(std::move(root), parent);
}

// Works in two passes: first the roots are placed and their active state worked out, then creation
// runs. A creation callback in a new scene can therefore already find the scene's other roots.
void Engine::attach(std::vector<std::unique_ptr<Object>> roots, Object* parent, Scene* scene) {
  // A parent's scene wins over the `scene` argument; with neither, the loaded scene is used.
  Scene* target = parent ? parent->scene_ : (scene ? scene : loaded_.get());
  std::vector<Object*> tops;
  for (auto& r : roots) {
    Object* o = r.get();
    o->parent_ = parent;
    tops.push_back(o);
    if (parent) parent->children_.push_back(std::move(r));
    else target->roots_.push_back(std::move(r));
    std::vector<Object*> tree;
    o->collectTree(tree);
    for (Object* x : tree) {
      x->scene_ = target;
      // Cleared first so that the refresh starts from a known state. The list of changes it fills
      // is dropped, because runCreation() does the follow-up work for new objects.
      x->activeInHierarchy_ = false;
    }
    std::vector<Object*> changed;
    o->refreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true, changed);
  }
  for (Object* o : tops) runCreation(*o);
}

// The tree is collected before any callback runs. Objects that callbacks add come in through
// attach() and get their own creation run, and Refs let those destroyed meanwhile be skipped.
void Engine::runCreation(Object& root) {
  std::vector<Object*> tree;
  root.collectTree(tree);
  std::vector<Ref<Object>> refs(tree.begin(), tree.end());
  for (auto& r : refs) createAndEnable(r);
}

// Creation then enabled step for each component of an active object; stops
// when a callback destroys or deactivates the object.
void Engine::createAndEnable(const Ref<Object>& r) {
  Object* o = r.get();
  if (!o || !o->activeInHierarchy_) return;
  // Goes by index and reads the size again each round, because a callback may add components and
  // so move the vector's storage.
  for (std::size_t i = 0; i < o->components_.size(); ++i) {
    Component& c = *o->components_[i];
    if (c.removed_) continue;
    if (!c.created_) createComponent(c);
    // The Ref is asked before `o` is touched: onCreate() may have freed the object and this
    // component with it.
    if (!r.get() || !o->activeInHierarchy_) return;
    if (c.enabled_ && !c.enabledCalled_) enableComponent(c);
    if (!r.get() || !o->activeInHierarchy_) return;
  }
}

// The created mark is set before onCreate(), so a callback that leads back here does not create
// the component twice. Listing also comes first, so that searches by kind made inside onCreate()
// already find it.
void Engine::createComponent(Component& c) {
  c.created_ = true;
  listComponent(c);
  if (Behaviour* b = c.asBehaviour()) registerBehaviour(*b);
  Ref<Component> alive(&c);
  c.onCreate();
}

// The mark goes up before the callback, so a component that switches itself off inside onEnable()
// is seen as enabled and gets its matching onDisable().
void Engine::enableComponent(Component& c) {
  c.enabledCalled_ = true;
  c.onEnable();
}

void Engine::disableComponent(Component& c) {
  c.enabledCalled_ = false;
  c.onDisable();
}

// Each behaviour remembers its place in the lists, which lets unregisterBehaviour() find it
// without a search. It joins the start queue even while disabled and waits there until it is
// active.
void Engine::registerBehaviour(Behaviour& b) {
  b.listIndex_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(&b);
  for (int s = 0; s < Behaviour::kStepCount; ++s) {
    // A set bit s means the behaviour does not take step s: with bits 0 and 2 set, it joins the
    // other steps' lists but not those two.
    if (b.absentSteps_ & (1u << s)) continue;
    b.stepSlot_[s] = static_cast<int>(stepLists_[s].items.size());
    stepLists_[s].items.push_back(&b);
  }
  b.inStartQueue_ = true;
  startQueue_.emplace_back(&b);
}

// Leaves a null in place of the behaviour instead of erasing it, because a walk may be under way
// and the stored places of the others must stay right. The comparison with the slot guards against
// a stale place, and a second call does nothing.
void Engine::unregisterBehaviour(Behaviour& b) {
  if (b.listIndex_ >= 0 && static_cast<std::size_t>(b.listIndex_) < behaviours_.size() &&
      behaviours_[b.listIndex_] == &b) {
    behaviours_[b.listIndex_] = nullptr;
    ++behaviourHoles_;
  }
  b.listIndex_ = -1;
  for (int s = 0; s < Behaviour::kStepCount; ++s) {
    StepList& l = stepLists_[s];
    const int i = b.stepSlot_[s];
    if (i >= 0 && static_cast<std::size_t>(i) < l.items.size() && l.items[i] == &b) {
      l.items[i] = nullptr;
      ++l.holes;
    }
    b.stepSlot_[s] = -1;
  }
}

// Closes the holes while keeping the order, and updates the stored places: A, null, C becomes A,
// C, and C's place goes from 2 to 1. It must not run during a walk of these lists, which is why
// frame() calls it after the steps.
void Engine::sweepBehaviourList() {
  for (int s = 0; s < Behaviour::kStepCount; ++s) {
    StepList& l = stepLists_[s];
    if (l.holes == 0) continue;
    std::size_t w = 0;
    for (std::size_t r = 0; r < l.items.size(); ++r)
      if (Behaviour* b = l.items[r]) {
        b->stepSlot_[s] = static_cast<int>(w);
        l.items[w++] = b;
      }
    l.items.resize(w);
    l.holes = 0;
  }
  if (behaviourHoles_ == 0) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < behaviours_.size(); ++r) {
    if (Behaviour* b = behaviours_[r]) {
      b->listIndex_ = static_cast<int>(w);
      behaviours_[w++] = b;
    }
  }
  behaviours_.resize(w);
  behaviourHoles_ = 0;
}

// ---- lists by kind -----------------------------------------------------------

int Engine::newKindId() {
  // The counter is shared by every engine in the process, so a kind has the same id in each, and
  // an engine's table can have empty places for kinds it was not asked for.
  static int next = 0;
  return next++;
}

// The list sits behind its own pointer, so the returned reference survives growth of the table.
// Its contents change as components are created and destroyed, so don't hold an iterator across
// callbacks.
const std::vector<Component*>& Engine::kindItems(int id, bool (*matches)(Component*)) const {
  if (static_cast<std::size_t>(id) >= kinds_.size()) kinds_.resize(static_cast<std::size_t>(id) + 1);
  auto& slot = kinds_[static_cast<std::size_t>(id)];
  if (!slot) {
    // First asked for: one walk over what exists, then kept up as components come and go.
    slot = std::make_unique<KindList>();
    slot->matches = matches;
    forEachObject([&](Object& o) {
      for (auto& c : o.components_)
        if (c->created_ && matches(c.get())) {
          slot->items.push_back(c.get());
          c->listed_ = true;
        }
    });
  }
  return slot->items;
}

void Engine::listComponent(Component& c) {
  for (auto& k : kinds_)
    if (k && k->matches(&c)) {
      k->items.push_back(&c);
      c.listed_ = true;
    }
}

// For a single component. Clearing the flag first makes a repeat harmless, and a component of no
// listed kind costs no search.
void Engine::unlist(Component& c) {
  if (!c.listed_) return;
  c.listed_ = false;
  for (auto& k : kinds_)
    if (k) std::erase(k->items, &c);
}

// Takes the components marked while being destroyed out of the lists, one
// pass per list for a whole tree.
void Engine::unlistMarked() {
  for (auto& k : kinds_)
    if (k) std::erase_if(k->items, [](Component* c) { return c->unlisting_; });
}

std::size_t Engine::behaviourCount() const { return behaviours_.size() - behaviourHoles_; }

void Engine::componentAdded(Component& c) {
  Object& o = c.object();
  // On an inactive object nothing happens yet; createAndEnable() catches up when the object
  // becomes active.
  if (!o.activeInHierarchy_) return;
  Ref<Component> alive(&c);
  if (!c.created_) createComponent(c);
  if (alive && c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy_) enableComponent(c);
}

// Going active creates what was not yet created and enables the rest. Going inactive disables
// components and stops their routines, even those of a behaviour that was already disabled;
// delayed calls are left in the queue and still run.
void Engine::activationChanged(const std::vector<Object*>& changed) {
  std::vector<Ref<Object>> refs(changed.begin(), changed.end());
  for (auto& r : refs) {
    Object* o = r.get();
    if (!o) continue;
    if (o->activeInHierarchy_) {
      createAndEnable(r);
    } else {
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.enabledCalled_) disableComponent(c);
        // Checked before `c` is used again, since onDisable() may have destroyed the object.
        if (!r.get()) break;
        if (Behaviour* b = c.asBehaviour()) stopRoutines(*b);
      }
    }
  }
}

// `enabled_` is what was asked for and `enabledCalled_` what the component was last told. A
// callback runs just when they differ, so setting the same value again is silent. Routines are not
// stopped by this.
void Engine::componentEnabledChanged(Component& c) {
  if (!c.object().activeInHierarchy_ || !c.created_ || c.removed_) return;
  if (c.enabled_ && !c.enabledCalled_) enableComponent(c);
  else if (!c.enabled_ && c.enabledCalled_) disableComponent(c);
}

// ---- destruction ------------------------------------------------------------

void Engine::destroy(Object* o, float delay) {
  if (!o || !o->alive()) return;
  if (delay > 0) {
    // Due by game time, so a pause holds it back. The object is not marked until then, and an
    // earlier destroy() still takes effect.
    delayedDestroy_.push_back({Ref<Object>(o), time_.gameTime + delay});
    return;
  }
  // Already queued, by itself or as part of a tree above it.
  if (o->markedForDestroy_) return;
  std::vector<Object*> tree;
  o->collectTree(tree);
  for (Object* x : tree) x->markedForDestroy_ = true;
  // The top alone is queued; its children go with it in destroyNow().
  pendingDestroy_.emplace_back(o);
}

void Engine::destroy(Component* c) {
  if (!c || c->removed_) return;
  c->removed_ = true;
  // The component stops taking part at once and is torn down at the end of the frame.
  pendingComponents_.emplace_back(c);
}

// Callbacks run and the memory is freed before this returns, so the caller must not use pointers
// into the tree afterwards.
void Engine::destroyImmediate(Object* o) {
  if (o && o->alive()) destroyNow(o);
}

// Goes through the whole tree once per phase, so that onDisable() has reached the components
// before the first onDestroy(). Refs are checked again in each phase, because callbacks may
// destroy parts of the tree themselves.
void Engine::destroyNow(Object* o) {
  Ref<Object> root(o);
  std::vector<Object*> tree;
  o->collectTree(tree);
  std::vector<Ref<Object>> refs(tree.begin(), tree.end());
  for (Object* x : tree) x->markedForDestroy_ = true;
  bool anyListed = false;
  // Disabled steps, then destruction steps, over the whole tree.
  for (auto& r : refs) {
    Object* x = r.get();
    if (!x) continue;
    for (std::size_t i = 0; i < x->components_.size(); ++i) {
      Component& c = *x->components_[i];
      if (c.enabledCalled_) disableComponent(c);
    }
  }
  for (auto& r : refs) {
    Object* x = r.get();
    if (!x) continue;
    for (std::size_t i = 0; i < x->components_.size(); ++i) {
      Component& c = *x->components_[i];
      if (Behaviour* b = c.asBehaviour()) {
        stopRoutines(*b);
        unregisterBehaviour(*b);
      }
      if (c.created_) {
        // Cleared before the callback, so a nested destruction does not call onDestroy() again. A
        // component that was never created gets no onDestroy() at all.
        c.created_ = false;
        c.onDestroy();
      }
      if (c.listed_) {
        c.unlisting_ = true;
        anyListed = true;
      }
    }
  }
  if (anyListed) {
    unlistMarked();
    for (auto& r : refs)
      if (Object* x = r.get())
        for (auto& c : x->components_)
          if (c->unlisting_) c->listed_ = c->unlisting_ = false;
  }
  Object* victim = root.get();
  // A callback may already have destroyed the root itself.
  if (!victim) return;
  std::unique_ptr<Object> owned;
  auto takeFrom = [&](std::vector<std::unique_ptr<Object>>& v) {
    // Ownership is moved out before the object is freed, so its destructors run with the sibling
    // list already in order.
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == victim) { owned = std::move(*it); v.erase(it); return; }
  };
  if (victim->parent_) takeFrom(victim->parent_->children_);
  else if (victim->scene_) takeFrom(victim->scene_->roots_);
  // Objects that were never in a scene belong to whoever built them.
  owned.reset();
}

// Callbacks can queue further destructions, so each queue is taken out whole and the loop repeats
// until it stays empty. Components queued while objects are being destroyed wait for the next
// flush.
void Engine::flushDestroyed() {
  // Components first: removing a component keeps its object.
  while (!pendingComponents_.empty()) {
    auto batch = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      if (c->enabledCalled_) disableComponent(*c);
      if (Behaviour* b = c->asBehaviour()) {
        stopRoutines(*b);
        unregisterBehaviour(*b);
      }
      if (c->created_) {
        c->created_ = false;
        c->onDestroy();
      }
      if (!r.get()) continue;
      // Must come before the erase below, which frees the component the lists still point to.
      unlist(*c);
      auto& v = c->object().components_;
      v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    }
  }
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& r : batch)
      if (Object* o = r.get()) destroyNow(o);
  }
}

// Only roots belong to a scene, so the call climbs to the top and the whole tree moves along. No
// callbacks run, and a tree that is already persistent is left alone.
void Engine::keepAcrossLoads(Object* o) {
  if (!o) return;
  while (o->parent_) o = o->parent_;
  if (o->scene_ != loaded_.get()) return;
  auto& roots = loaded_->roots_;
  for (auto it = roots.begin(); it != roots.end(); ++it) {
    if (it->get() == o) {
      persistent_->roots_.push_back(std::move(*it));
      roots.erase(it);
      std::vector<Object*> tree;
      o->collectTree(tree);
      for (Object* x : tree) x->scene_ = persistent_.get();
      return;
    }
  }
}

// ---- searches ---------------------------------------------------------------

static void walkActive(Object* o, const std::function<bool(Object&)>& fn, bool includeInactive, bool& stop) {
  // Visits a parent before its children. An inactive object hides its whole subtree unless
  // inactive ones are asked for, and `stop` carries across roots so that one match ends the
  // search.
  if (stop || (!includeInactive && !o->activeInHierarchy())) return;
  if (fn(*o)) { stop = true; return; }
  for (std::size_t i = 0; i < o->childCount(); ++i) walkActive(o->child(i), fn, includeInactive, stop);
}

// Active objects only, with the loaded scene before the persistent one; the first in tree order
// wins.
Object* Engine::findWithTag(std::string_view tag) const {
  Object* found = nullptr;
  bool stop = false;
  for (Scene* s : {loaded_.get(), persistent_.get()})
    for (auto& r : s->roots())
      walkActive(r.get(), [&](Object& o) { if (o.tag() == tag) { found = &o; return true; } return false; }, false, stop);
  return found;
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  bool stop = false;
  for (Scene* s : {loaded_.get(), persistent_.get()})
    for (auto& r : s->roots())
      walkActive(r.get(), [&](Object& o) { if (o.tag() == tag) out.push_back(&o); return false; }, false, stop);
  return out;
}

// With a slash, as in "A/B/C", root "A" is found first and "B/C" is looked up below it. A plain
// name is tried on the roots first, active or not, and then on active objects at any depth.
Object* Engine::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    auto slash = nameOrPath.find('/');
    std::string_view head = nameOrPath.substr(0, slash);
    for (Scene* s : {loaded_.get(), persistent_.get()})
      if (Object* r = s->findRoot(head))
        if (Object* o = r->find(nameOrPath.substr(slash + 1))) return o;
    return nullptr;
  }
  for (Scene* s : {loaded_.get(), persistent_.get()})
    if (Object* r = s->findRoot(nameOrPath)) return r;
  Object* found = nullptr;
  bool stop = false;
  for (Scene* s : {loaded_.get(), persistent_.get()})
    for (auto& r : s->roots())
      walkActive(r.get(), [&](Object& o) { if (o.name() == nameOrPath) { found = &o; return true; } return false; }, false, stop);
  return found;
}

// `fn` must not add or remove root objects, since the scenes' root lists are being walked.
void Engine::forEachObject(const std::function<void(Object&)>& fn, bool includeInactive) const {
  bool stop = false;
  for (Scene* s : {loaded_.get(), persistent_.get()})
    for (auto& r : s->roots())
      walkActive(r.get(), [&](Object& o) { fn(o); return false; }, includeInactive, stop);
}

// ---- scenes -----------------------------------------------------------------

void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

void Engine::loadScene(int buildIndex) {
  const auto& names = content_->sceneNames();
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= names.size()) {
    Log::error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  loadScene(names[buildIndex]);
}

// Nothing is built here: processSceneSwitch() does it at the end of a frame, on the thread that
// runs the frame. A new request replaces one still waiting.
std::shared_ptr<SceneLoad> Engine::loadSceneInBackground(const std::string& name) {
  auto op = std::make_shared<SceneLoad>();
  op->sceneName = name;
  backgroundLoad_ = op;
  backgroundBuilt_.clear();
  backgroundBuiltReady_ = false;
  return op;
}

bool Engine::sceneSwitchPending() const { return !pendingScene_.empty() || backgroundLoad_ != nullptr; }

bool Engine::loadSceneNow(const std::string& name) { return switchTo(name, nullptr); }

namespace {
double millisSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// Builds the new scene before touching the old one, so a loader error leaves the game where it
// was. Objects in the persistent scene stay.
bool Engine::switchTo(const std::string& name, std::vector<std::unique_ptr<Object>>* prebuilt) {
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<Object>> roots;
  if (prebuilt) {
    roots = std::move(*prebuilt);
  } else {
    try {
      roots = content_->buildScene(name);
    } catch (const LoadError& e) {
      Log::error(std::string("scene not loaded: ") + e.what());
      return false;
    }
  }
  // Unload the old scene: every root object goes, with its callbacks.
  std::vector<Ref<Object>> old;
  for (auto& r : loaded_->roots()) old.emplace_back(r.get());
  // Held as Refs because the callbacks of one root may destroy another.
  for (auto& r : old)
    if (Object* o = r.get()) destroyNow(o);
  loaded_ = std::make_unique<Scene>(name, content_->sceneIndex(name));
  attach(std::move(roots), nullptr, loaded_.get());
  // Walks a copy, so a system may add or remove systems from inside sceneChanged().
  for (System* s : std::vector<System*>(systems_)) s->sceneChanged();
  // For a scene built in the background the earlier build time is added: 120 ms of building and 30
  // ms of switching are reported as 150.
  lastLoad_ = {name, millisSince(t0) + (prebuilt ? backgroundBuildMs_ : 0.0)};
  return true;
}

// A background load takes at least two frames: one builds the objects and sets the progress to
// 0.9, and a later one switches once `allowSwitch` is set. A plain load builds and switches in one
// go.
void Engine::processSceneSwitch() {
  if (backgroundLoad_) {
    auto op = backgroundLoad_;
    if (!backgroundBuiltReady_) {
      try {
        const auto t0 = std::chrono::steady_clock::now();
        backgroundBuilt_ = content_->buildScene(op->sceneName);
        backgroundBuildMs_ = millisSince(t0);
        backgroundBuiltReady_ = true;
        op->progress = 0.9f;
      } catch (const LoadError& e) {
        Log::error(std::string("scene not loaded: ") + e.what());
        op->failed = true;
        op->done = true;
        backgroundLoad_.reset();
      }
    } else if (op->allowSwitch) {
      // The request is cleared before the switch, so that a load asked for by the new scene's
      // callbacks is not wiped out. A plain load asked for earlier is dropped in favour of this
      // one.
      backgroundLoad_.reset();
      backgroundBuiltReady_ = false;
      auto built = std::move(backgroundBuilt_);
      backgroundBuilt_.clear();
      pendingScene_.clear();
      switchTo(op->sceneName, &built);
      op->progress = 1.0f;
      op->done = true;
      return;
    }
  }
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    switchTo(name, nullptr);
  }
}

// ---- delayed calls ----------------------------------------------------------

void Engine::invoke(Behaviour& b, std::string_view op, float delay, float rate) {
  // The name is looked up now rather than when the call comes due, so a wrong one is logged where
  // it was asked for.
  const TypeInfo* t = b.typeInfo();
  const OperationInfo* info = t ? t->operation(op) : nullptr;
  if (!info) {
    Log::error("delayed call: " + (t ? t->name : std::string("unregistered type")) + " has no operation " +
               std::string(op));
    return;
  }
  if (info->param != ParamKind::None) {
    Log::error("delayed call: " + t->name + "." + info->name + " takes an argument");
    return;
  }
  // A call due at 1.00 s but run at 1.01 s that asks for another in 0.5 s gets it at 1.50, not
  // 1.51.
  double base = invokes_->running ? invokes_->runningDue : time_.gameTime;
  // A negative delay counts as none. Asked for before the delayed calls of a frame run, such a
  // call still runs in that frame.
  invokes_->push({base + std::max(0.0f, delay), rate, Ref<Behaviour>(&b), &b, info, false});
}

// An empty name cancels the behaviour's calls of any operation. The call being run is not among
// the pending ones, so it gets a flag of its own that keeps it from repeating.
void Engine::cancelInvoke(Behaviour& b, std::string_view op) {
  invokes_->forEachPending([&](InvokeQueue::Entry& e) {
    if (e.owner == &b && (op.empty() || e.op->name == op)) e.dead = true;
  });
  if (invokes_->running && invokes_->runningOwner == &b && (op.empty() || invokes_->runningOp->name == op))
    invokes_->runningCancelled = true;
}

// The call being run does not count, so a repeating call that asks about itself gets false unless
// another is queued.
bool Engine::isInvoking(const Behaviour& b, std::string_view op) const {
  bool found = false;
  invokes_->forEachPending([&](InvokeQueue::Entry& e) {
    if (!e.dead && e.owner == &b && e.target && (op.empty() || e.op->name == op)) found = true;
  });
  return found;
}

std::size_t Engine::pendingInvokes() const {
  std::size_t n = 0;
  invokes_->forEachPending([&](InvokeQueue::Entry& e) {
    if (!e.dead && e.target) ++n;
  });
  return n;
}

void Engine::runDueInvokes() {
  InvokeQueue& q = *invokes_;
  const Arg none{};
  // Calls scheduled during this pass run next frame at the earliest.
  q.runDue(time_.gameTime + kEps, [&](std::uint32_t slot) {
    const InvokeQueue::Entry& due = q.pool[slot];
    Behaviour* b = due.target.get();
    if (due.dead || !b) {
      q.release(slot);
      return;
    }
    q.running = true;
    q.runningDue = due.due;
    q.runningSlot = slot;
    q.runningOwner = due.owner;
    q.runningOp = due.op;
    q.runningCancelled = false;
    due.op->call(b, none);  // may schedule more: the pool may move
    // From here on, new delays count from the game time again.
    q.running = false;
    // Looked up again by slot, because the call may have grown the pool and moved its entries.
    InvokeQueue::Entry& e = q.pool[slot];
    if (e.rate > 0 && !q.runningCancelled && e.target) {
      // Counts from the due time and not from now, so the rhythm holds: a rate of 0.1 s due at 1.0
      // and run at 1.016 is next due at 1.1. A rate shorter than a frame still runs at most once
      // per frame.
      e.due += e.rate;
      q.schedule(slot);
    } else {
      q.release(slot);
    }
  });
}

// ---- routines ---------------------------------------------------------------

RoutineHandle Engine::startRoutine(Behaviour& b, Routine r) {
  // Takes the coroutine over from `r`. An empty or already finished one gives an empty handle, and
  // a finished one is destroyed here because it does not reach the list.
  Routine::Handle h = r.release();
  if (!h) return {};
  if (h.done()) {
    h.destroy();
    return {};
  }
  RoutineList::Entry e;
  e.h = h;
  e.owner.reset(&b);
  e.ownerPtr = &b;
  e.token = std::make_shared<char>(0);
  RoutineHandle handle{e.token};
  routines_->list.push_back(std::move(e));
  return handle;
}

// Harmless for a routine that is already over, as its token is gone. When called from inside a
// routine, the frame is destroyed at the end of the resume pass instead of now.
void Engine::stopRoutine(const RoutineHandle& h) {
  auto t = h.token.lock();
  if (!t) return;
  for (auto& e : routines_->list)
    if (e.token == t) {
      e.stopped = true;
      e.token.reset();
    }
  routines_->sweep();
}

void Engine::stopRoutines(const Behaviour& b) {
  bool any = false;
  for (auto& e : routines_->list)
    if (e.ownerPtr == &b && !e.stopped) {
      e.stopped = true;
      e.token.reset();
      any = true;
    }
  if (any) routines_->sweep();
}

std::size_t Engine::runningRoutines() const {
  std::size_t n = 0;
  for (auto& e : routines_->list)
    if (!e.stopped && e.h && !e.h.done() && e.owner) ++n;
  return n;
}

// Routines started during the pass lie beyond `n` and wait for a later one. The list is indexed
// afresh each time because a resumed routine may append to it.
void Engine::resumeRoutines(bool endOfFramePass) {
  RoutineList& rl = *routines_;
  const std::size_t n = rl.list.size();
  for (std::size_t i = 0; i < n && i < rl.list.size(); ++i) {
    if (rl.list[i].stopped) continue;
    if (!rl.list[i].owner) {
      rl.list[i].stopped = true;
      rl.list[i].token.reset();
      continue;
    }
    Routine::Handle h = rl.list[i].h;
    if (!h || h.done()) continue;
    WaitState& w = h.promise().wait;
    bool ready = false;
    if (endOfFramePass) {
      // There is no frame check here: a wait for the end of the frame that began this frame is met
      // in the same frame.
      ready = w.kind == WaitKind::EndOfFrame;
    } else if (static_cast<long long>(time_.frameCount) > w.frame) {
      switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::ScaledSeconds: ready = time_.gameTime + kEps >= w.until; break;
        case WaitKind::RealSeconds: ready = time_.realTime + kEps >= w.until; break;
        case WaitKind::Until: ready = !w.ready || w.ready(); break;
        case WaitKind::EndOfFrame: ready = false; break;
      }
    }
    if (!ready) continue;
    // Cleared before resuming, because the routine writes its next wait while it runs.
    w.kind = WaitKind::None;
    ++rl.depth;
    h.resume();
    --rl.depth;
    // Ends the handle's view of a finished routine; the frame itself goes in the sweep below.
    if (i < rl.list.size() && h.done()) rl.list[i].token.reset();
  }
  rl.sweep();
}

// ---- the frame --------------------------------------------------------------

// Walks the list of one step; a behaviour found not to take the step leaves
// its list (swept at the end of the frame).
template <class F>
void Engine::forBehaviours(Behaviour::Step step, F&& f) {
  StepList& l = stepLists_[step];
  const unsigned bit = 1u << step;
  // Behaviours that join during the walk wait for the next one. Those that leave turn into nulls,
  // so the list does not shrink under the index.
  const std::size_t n = l.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = l.items[i];
    if (!b || !b->enabled_ || b->removed_ || !b->object_->activeInHierarchy_) continue;
    f(*b);
    if ((b->absentSteps_ & bit) && i < l.items.size() && l.items[i] == b) {
      l.items[i] = nullptr;
      b->stepSlot_[step] = -1;
      ++l.holes;
    }
  }
}

void Engine::runStartSteps() {
  if (startQueue_.empty()) return;
  // Taken out whole, because onFirstFrame() may create behaviours that append to the queue.
  std::vector<Ref<Behaviour>> due = std::move(startQueue_);
  startQueue_.clear();
  // Types that others rely on in their first frame run theirs first.
  auto order = [](const Ref<Behaviour>& r) {
    const Behaviour* b = r.get();
    return b && b->typeInfo() ? b->typeInfo()->firstFrameOrder : 0;
  };
  // Stable, so behaviours of equal order keep the order of their creation: orders 0, -10, 0 run as
  // the second, the first, the third. One that is gone counts as 0 and is skipped below.
  std::stable_sort(due.begin(), due.end(),
                   [&](const Ref<Behaviour>& a, const Ref<Behaviour>& b) { return order(a) < order(b); });
  std::vector<Ref<Behaviour>> keep;
  for (auto& r : due) {
    Behaviour* b = r.get();
    if (!b || b->started_) continue;
    if (b->isActiveAndEnabled()) {
      b->started_ = true;
      b->inStartQueue_ = false;
      b->onFirstFrame();
    } else {
      // Not active yet: it stays queued and is tried again next frame.
      keep.push_back(r);
    }
  }
  // Behaviours created during these steps were appended meanwhile; they wait
  // for the next frame, after the ones still waiting to be enabled.
  keep.insert(keep.end(), startQueue_.begin(), startQueue_.end());
  startQueue_ = std::move(keep);
}

// Turns uneven frames into steps of fixed length and carries the rest over: with a step of 0.02 s,
// a frame of 0.05 s runs two steps and leaves 0.01 s.
void Engine::runPhysics() {
  physicsAccum_ += time_.frameDelta;
  int steps = 0;
  // A step length of zero would loop without end. The small allowance lets a sum that rounding
  // left just short of a step still count as one.
  while (time_.stepLength > 0 && physicsAccum_ + 1e-7 >= time_.stepLength) {
    // Copied, so that a callback changing the step length does not make the time simulated differ
    // from the time taken off.
    const float step = time_.stepLength;
    time_.inPhysicsStep = true;
    meter_.switchTo(FrameCost::Behaviours);
    forBehaviours(Behaviour::kPhysicsStep, [](Behaviour& b) { b.onPhysicsStep(); });
    // The simulation and the trigger callbacks it sends count as physics.
    meter_.switchTo(FrameCost::Physics);
    for (System* s : systems_) s->physicsStep(step);
    // A loop of its own, so every system has simulated the step before any handles its results.
    for (System* s : systems_) s->afterPhysicsStep();
    time_.inPhysicsStep = false;
    physicsAccum_ -= step;
    if (++steps >= kMaxStepsPerFrame) {
      physicsAccum_ = 0;  // far behind: drop the rest rather than spiral
      break;
    }
  }
}

// The meter is left on the last system's cost kind, so the caller has to switch it before doing
// other work.
void Engine::eachSystem(void (System::*step)()) {
  for (System* s : systems_) {
    meter_.switchTo(s->frameCost());
    (s->*step)();
  }
}

// The order of the steps below is what the rest relies on: behaviours see finished physics,
// drawing sees finished poses, and destruction comes after both.
void Engine::frame(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  time_.realTime += realSeconds;
  // Real time keeps the full length, but the delta is capped, so after a long stall waits in real
  // seconds catch up while the game moves on by a bounded amount.
  time_.unscaledDelta = static_cast<float>(std::min(realSeconds, static_cast<double>(Time::kMaxFrameTime)));
  // Behind another screen the game's clock stands still.
  time_.frameDelta = appPaused_ ? 0.0f : time_.unscaledDelta * std::max(0.0f, time_.scale);
  time_.gameTime += time_.frameDelta;
  time_.inFrame = true;
  if (measureCosts_) meter_.start(FrameCost::Other);

  eachSystem(&System::beginFrame);                                 // 1
  // Behaviours, delayed calls, routines, scene switches and pending destruction all wait; real
  // time and the frame count go on.
  if (appPaused_) {
    eachSystem(&System::render);                                   // 7, the screen in front
    eachSystem(&System::present);
    eachSystem(&System::endFrame);
    meter_.finish();
    ++time_.frameCount;
    time_.inFrame = false;
    return;
  }
  meter_.switchTo(FrameCost::Behaviours);
  runStartSteps();                                                 // 2
  runPhysics();                                                    // 3
  meter_.switchTo(FrameCost::Behaviours);
  forBehaviours(Behaviour::kFrameStep, [](Behaviour& b) { b.onFrame(); });  // 4
  runDueInvokes();                                                 // 5
  resumeRoutines(false);
  forBehaviours(Behaviour::kAfterFrameStep, [](Behaviour& b) { b.onAfterFrame(); });  // 6
  forBehaviours(Behaviour::kIkPassStep, [](Behaviour& b) { b.onIkPass(); });    //   limb goals,
  forBehaviours(Behaviour::kIkSolveStep, [](Behaviour& b) { b.onIkSolve(); });  //   then the rigs reach them
  meter_.switchTo(FrameCost::Other);                               // a switch is a load's
  // After the behaviours' steps, so none of their walks is under way when the old objects go. The
  // new scene is drawn in this same frame, though its first-frame steps come in the next.
  processSceneSwitch();                                            // 7
  eachSystem(&System::render);
  meter_.switchTo(FrameCost::Drawing);
  forBehaviours(Behaviour::kDrawStep, [](Behaviour& b) { b.onDraw(); });
  eachSystem(&System::present);
  meter_.switchTo(FrameCost::Behaviours);
  resumeRoutines(true);                                            // 8
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (!it->obj) { it = delayedDestroy_.erase(it); continue; }
    if (it->due <= time_.gameTime + kEps) {
      Object* o = it->obj.get();
      // Erased before destroy() is called, which queues the object for the flush below, so it goes
      // in this frame.
      it = delayedDestroy_.erase(it);
      destroy(o);
    } else {
      ++it;
    }
  }
  flushDestroyed();
  // Follows the flush, so the holes left by this frame's destroyed behaviours are closed before
  // the next walk.
  sweepBehaviourList();
  eachSystem(&System::endFrame);
  meter_.finish();
  ++time_.frameCount;
  time_.inFrame = false;
}

FrameCostTotals Engine::takeFrameCosts() {
  return meter_.take();
}

// Both conditions are tested before each frame, so no frame runs if one already holds. An empty
// `stop` means running until quit is asked for.
void Engine::run(Clock& clock, const std::function<bool()>& stop) {
  while (!quitRequested_ && !(stop && stop())) frame(clock.tick());
}

void Engine::runFrames(int n, double step) {
  for (int i = 0; i < n && !quitRequested_; ++i) frame(step);
}

void Engine::runSeconds(double seconds, double step) {
  // Rounds up to whole frames: 0.05 s at 0.02 gives 3. The small subtraction keeps a quotient such
  // as 3.0000000000000004 from costing a fourth frame. `step` must be above zero.
  int n = static_cast<int>(std::ceil(seconds / step - 1e-6));
  runFrames(n, step);
}

}  // namespace sl
