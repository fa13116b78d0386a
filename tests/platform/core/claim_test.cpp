/*
 * Tests the claim that keeps one live instance of a behaviour. Creating a Registry claims the
 * static instance; a second one is refused and its object is removed. When nothing is claimed,
 * Instance() searches the active scene objects and caches what it finds.
 */
#include <gtest/gtest.h>

#include "platform/core/claim.h"
#include "probe.h"

namespace sl::test {
namespace {

struct Registry : Behaviour {
  static inline Claimed<Registry> instance;
  static Registry* Instance() { return instance.get(); }
  bool woke = false;
  void onCreate() override {
    // A refused claim returns early, so woke stays false and tells a duplicate from the holder.
    if (!instance.claim(this)) return;
    woke = true;
  }
};

class Claiming : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::global().add<Registry>("Registry");
    // The claim is static and outlives each test's engine, so it is cleared first.
    Registry::instance.clear();
  }
  Engine engine;
};

TEST_F(Claiming, DuplicateDestroysItsOwnObject) {
  auto* first = engine.createObject("First")->addComponent<Registry>();
  auto* second = engine.createObject("Second")->addComponent<Registry>();
  EXPECT_TRUE(first->woke);
  EXPECT_FALSE(second->woke);
  EXPECT_EQ(Registry::Instance(), first);
  engine.frame(1.0 / 60);
  EXPECT_EQ(engine.find("Second"), nullptr);
  EXPECT_EQ(Registry::Instance(), first);
}

TEST_F(Claiming, InstanceBeforeCreationFindsTheSceneObjectAndKeepsIt) {
  engine.content().put("t/reg", Json::parse(R"({"name": "R", "active": false,
      "components": [{"type": "Registry"}]})"));
  Object* o = engine.instantiate(TemplateRef("t/reg"));
  EXPECT_EQ(Registry::Instance(), nullptr) << "inactive objects are not found";
  o->setActive(true);  // created now; claims
  // Drops the claim made on activation, so the next Instance() has to search.
  Registry::instance.clear();
  Registry* found = Registry::Instance();
  ASSERT_NE(found, nullptr);
  // A second one appearing later is not searched for: the cached one stays.
  engine.createObject("Other")->addComponent<Registry>();
  EXPECT_EQ(Registry::Instance(), found);
  EXPECT_EQ(Registry::instance.peek(), found);
}

TEST_F(Claiming, ClaimOfADestroyedInstanceGoesToTheNextOne) {
  Object* a = engine.createObject("A");
  a->addComponent<Registry>();
  // Destroyed at once, without a frame, so B is created with the former holder already gone.
  engine.destroyImmediate(a);
  auto* b = engine.createObject("B")->addComponent<Registry>();
  EXPECT_TRUE(b->woke);
  EXPECT_EQ(Registry::Instance(), b);
}

}  // namespace
}  // namespace sl::test
