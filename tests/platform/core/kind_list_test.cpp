#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "probe.h"

namespace sl::test {
namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};

// Takes part in the frame step only; counts how often each step reached it.
struct FrameOnly : Behaviour {
  int frames = 0;
  void onFrame() override { ++frames; }
};

// Destroys a sibling's component from inside the frame step.
struct Killer : Behaviour {
  Component* victim = nullptr;
  void onFrame() override {
    if (victim) Engine::current().destroy(victim);
    victim = nullptr;
  }
};

template <class T> std::vector<T*> sorted(std::vector<T*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The lists by kind always say what a walk of the scene says, as objects and
// components come, go, deactivate and reactivate.
TEST(KindLists, AgreeWithASceneWalkThroughChanges) {
  Engine engine;
  Object* a = engine.createObject("A");
  auto* d1 = a->addComponent<Derived>();
  // First asked for after some components exist: those are found too.
  EXPECT_EQ(engine.componentsOf<Base>(), std::vector<Base*>{d1});
  Object* b = engine.createObject("B", a);
  auto* b1 = b->addComponent<Base>();
  b->addComponent<Other>();
  Object* c = engine.createObject("C");
  auto* d2 = c->addComponent<Derived>();
  auto check = [&] {
    EXPECT_EQ(sorted(engine.componentsOf<Base>()), sorted(engine.findAll<Base>()));
    EXPECT_EQ(sorted(engine.componentsOf<Derived>()), sorted(engine.findAll<Derived>()));
    EXPECT_EQ(sorted(engine.componentsOf<Other>()), sorted(engine.findAll<Other>()));
    // The first one taken is the first of the list that would be made.
    const std::vector<Base*> list = engine.componentsOf<Base>();
    EXPECT_EQ(engine.firstOf<Base>([](const Base&) { return true; }), list.empty() ? nullptr : list.front());
    Base* onC = nullptr;
    for (Base* x : list)
      if (!onC && x->object().name() == "C") onC = x;
    EXPECT_EQ(engine.firstOf<Base>([](const Base& x) { return x.object().name() == "C"; }), onC);
  };
  check();
  EXPECT_EQ(engine.componentsOf<Base>().size(), 3u);
  EXPECT_EQ(engine.componentsOf<Derived>(), (std::vector<Derived*>{d1, d2}));

  a->setActive(false);  // takes B along
  check();
  EXPECT_EQ(engine.componentsOf<Base>(), std::vector<Base*>{d2});
  a->setActive(true);
  check();

  engine.destroy(b1);  // out of the lists at once, gone at the end of the frame
  check();
  EXPECT_EQ(engine.componentsOf<Base>().size(), 2u);
  engine.frame(1.0 / 60);
  check();

  engine.destroy(a);
  engine.frame(1.0 / 60);
  check();
  EXPECT_EQ(engine.componentsOf<Base>(), std::vector<Base*>{d2});
  engine.destroyImmediate(c);
  check();
  EXPECT_TRUE(engine.componentsOf<Base>().empty());

  // An object that starts inactive joins at its first activation.
  Object* late = engine.createObject("Late");
  late->setActive(false);
  auto* d3 = late->addComponent<Derived>();
  EXPECT_TRUE(engine.componentsOf<Derived>().empty());
  late->setActive(true);
  EXPECT_EQ(engine.componentsOf<Derived>(), std::vector<Derived*>{d3});
  check();
}

TEST(KindLists, ComponentDestroyedMidFrameIsNotReturnedAndNothingDangles) {
  Engine engine;
  Object* o = engine.createObject("O");
  auto* victim = o->addComponent<Other>();
  auto* killer = o->addComponent<Killer>();
  killer->victim = victim;
  ASSERT_EQ(engine.componentsOf<Other>().size(), 1u);
  engine.frame(1.0 / 60);
  EXPECT_TRUE(engine.componentsOf<Other>().empty());
  EXPECT_EQ(o->getComponent<Other>(), nullptr);
  // A scene load unloads whole trees: nothing is left in the lists.
  engine.createObject("P")->addComponent<Other>();
  EXPECT_EQ(engine.componentsOf<Other>().size(), 1u);
  engine.content().put("scenes/index", Json::parse(R"({"scenes": ["Empty"]})"));
  engine.content().put("scenes/Empty", Json::parse(R"({"objects": []})"));
  ASSERT_TRUE(engine.loadSceneNow("Empty"));
  EXPECT_TRUE(engine.componentsOf<Other>().empty());
}

// A behaviour that leaves a step as the base class has it stops being called
// for it; one that takes the step keeps being called, in creation order, and
// disabling, deactivating and destroying keep working.
TEST(StepLists, StepsABehaviourDoesNotTakeAreDroppedAndTheOthersRunAsBefore) {
  Engine engine;
  auto* f1 = engine.createObject("F1")->addComponent<FrameOnly>();
  auto* f2 = engine.createObject("F2")->addComponent<FrameOnly>();
  registerProbe();
  auto* p = engine.createObject("P")->addComponent<Probe>();
  engine.frame(0.02);  // one physics step
  EXPECT_EQ(f1->frames, 1);
  EXPECT_EQ(f2->frames, 1);
  EXPECT_EQ(p->frames, 1);
  EXPECT_EQ(p->steps, 1);
  f2->setEnabled(false);
  engine.frame(0.02);
  EXPECT_EQ(f1->frames, 2);
  EXPECT_EQ(f2->frames, 1);
  f2->setEnabled(true);
  f1->object().setActive(false);
  engine.frame(0.02);
  EXPECT_EQ(f1->frames, 2);
  EXPECT_EQ(f2->frames, 2);
  EXPECT_EQ(p->steps, 3);
  f1->object().setActive(true);
  engine.destroy(&f2->object());
  engine.frame(0.02);  // f2 runs its last frame, then goes
  engine.frame(0.02);
  EXPECT_EQ(f1->frames, 4);
  EXPECT_EQ(p->frames, 5);
  EXPECT_EQ(p->steps, 5);
  EXPECT_EQ(engine.behaviourCount(), 2u);
}


// An interface some components have besides being components: reaching it
// moves the pointer (it is not the component's first base).
struct Scored {
  virtual ~Scored() = default;
  int score = 7;
};
struct ScoredPart : Component, Scored {};
template <int N> struct Numbered : Component {};

// Many component classes on one object, more than a lookup remembers per
// type, asked for in turn and over again: every answer is the component of
// that class (or derived from it), and an interface reached through a second
// base is the right part of its component.
TEST(ComponentLookup, FindsEachClassAndInterfaceOverAndOverAgain) {
  Engine engine;
  Object* o = engine.createObject("O");
  auto add = [&]<int... N>(std::integer_sequence<int, N...>) {
    return std::vector<Component*>{o->addComponent<Numbered<N>>()...};
  };
  const std::vector<Component*> numbered = add(std::make_integer_sequence<int, 40>{});
  auto* scored = o->addComponent<ScoredPart>();
  auto* derived = o->addComponent<Derived>();
  for (int round = 0; round < 3; ++round) {
    auto find = [&]<int... N>(std::integer_sequence<int, N...>) {
      return std::vector<Component*>{o->getComponent<Numbered<N>>()...};
    };
    EXPECT_EQ(find(std::make_integer_sequence<int, 40>{}), numbered);
    Scored* s = o->getComponent<Scored>();
    ASSERT_EQ(s, static_cast<Scored*>(scored));
    EXPECT_EQ(s->score, 7);
    EXPECT_EQ(o->getComponent<ScoredPart>(), scored);
    EXPECT_EQ(o->getComponent<Base>(), derived);
    EXPECT_EQ(o->getComponent<Other>(), nullptr);
    EXPECT_EQ(o->getComponents<Component>().size(), 42u);
  }
}

}  // namespace
}  // namespace sl::test
