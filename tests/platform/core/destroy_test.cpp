/*
 * Checks when destroyed objects and components go away and what handles to them report afterwards.
 * Each test drives its own Engine, because a deferred destroy completes only inside a frame. The
 * journal is shared by the whole process, so setup empties it before each test.
 */
#include <gtest/gtest.h>

#include "probe.h"

namespace sl::test {
namespace {

class Destruction : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    journal().clear();
  }
  Engine engine;
};

TEST_F(Destruction, DeferredDelayedAndImmediate) {
  Object* a = engine.createObject("A");
  Object* b = engine.createObject("B");
  Object* c = engine.createObject("C");
  for (Object* o : {a, b, c}) o->addComponent<Probe>()->label = o->name();
  Ref<Object> ra(a), rb(b), rc(c);
  // Drops the create and enable entries, so the check below sees only what destruction wrote.
  journal().clear();

  engine.destroy(a);            // end of this frame
  engine.destroy(b, 0.5f);      // after half a second of game time
  engine.destroyImmediate(c);   // now
  EXPECT_FALSE(rc);
  EXPECT_TRUE(ra) << "a deferred destroy keeps the object until the frame's end";
  EXPECT_TRUE(ra->markedForDestroy());
  EXPECT_EQ(journal(), (std::vector<std::string>{"C:disable", "C:destroy"}));

  engine.frame(1.0 / 60);
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
  // B is due at 0.5 s: the frame above plus these 0.4 s make about 0.417 s, still short of it. The
  // next 0.2 s bring the total to about 0.617 s.
  runGameSeconds(engine, 0.4);
  EXPECT_TRUE(rb);
  runGameSeconds(engine, 0.2);
  EXPECT_FALSE(rb);
  EXPECT_TRUE(rb.wasDestroyed());
  EXPECT_EQ(engine.find("B"), nullptr);
}

TEST_F(Destruction, HandlesToChildrenAndComponentsReadEmptyAndCallbacksThatDestroyAreSafe) {
  struct Killer : Behaviour {
    Ref<Object> victim;
    void onFrame() override {
      if (Object* v = victim.get()) Engine::current().destroyImmediate(v);
    }
  };
  Object* root = engine.createObject("Root");
  Object* child = engine.createObject("Child", root);
  Probe* probe = child->addComponent<Probe>();
  Ref<Probe> rp(probe);
  Ref<Object> rchild(child);
  auto* k1 = engine.createObject("K1")->addComponent<Killer>();
  auto* k2 = engine.createObject("K2")->addComponent<Killer>();
  k1->victim = root;
  k2->victim = root;  // the second one finds the handle empty
  engine.frame(1.0 / 60);
  EXPECT_FALSE(rchild);
  EXPECT_FALSE(rp);
  EXPECT_EQ(rp.get(), nullptr);
  // Child's probe left the count with Root's tree, so the two killers remain.
  EXPECT_EQ(engine.behaviourCount(), 2u);
}

TEST_F(Destruction, DestroyingAComponentKeepsItsObject) {
  Object* o = engine.createObject("O");
  Probe* p = o->addComponent<Probe>();
  Ref<Probe> rp(p);
  engine.destroy(p);
  // Lookup stops finding the component as soon as destroy is called, before the frame ends.
  EXPECT_EQ(o->getComponent<Probe>(), nullptr);
  engine.frame(1.0 / 60);
  EXPECT_FALSE(rp);
  EXPECT_NE(engine.find("O"), nullptr);
  EXPECT_EQ(journal().back(), "probe:destroy");
}

}  // namespace
}  // namespace sl::test
