/*
 * Checks how transforms turn local poses into world poses through a chain of parents, and who is
 * told when a pose changes. The tests build small hierarchies in an Engine, change one link, and
 * read the result at the far end, where a stale kept value or a missed notice would show. They
 * also cover reparenting with and without keeping the world pose, and how an inactive ancestor
 * affects name, path and tag searches.
 */
#include <map>

#include <gtest/gtest.h>

#include "probe.h"
#include "support/expect_math.h"

namespace sl::test {
namespace {

TEST(Transforms, EulerDegreesRoundTripAndAxes) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {350, 10, 200}, {10, 270, 0}};
  for (Vec3 e : cases) {
    // The rotations are compared, not the angles, because different angle triples can describe the
    // same rotation and eulerAngles may return another one than was put in.
    Quat q = Quat::euler(e);
    Quat back = Quat::euler(q.eulerAngles());
    EXPECT_LT(angleBetween(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // A positive yaw turns forward (+z) towards right (+x).
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});
  // A positive pitch turns forward downwards.
  expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), {0, -1, 0});
}

TEST(Transforms, WorldPoseThroughParentsAndReparentKeepingIt) {
  Engine engine;
  Object* parent = engine.createObject("P");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  Object* child = engine.createObject("C", parent);
  child->transform().setLocalPosition({0, 0, 1});
  // The local offset (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the 90 degree yaw to (2, 0,
  // 0), and added to the parent's (10, 0, 0).
  expectNear(child->transform().position(), {12, 0, 0});
  expectNear(child->transform().forward(), {1, 0, 0});

  child->transform().setPosition({0, 5, 0});
  expectNear(child->transform().position(), {0, 5, 0});
  Vec3 before = child->transform().position();
  Quat rot = child->transform().rotation();
  child->setParent(nullptr, true);
  expectNear(child->transform().position(), before);
  EXPECT_LT(angleBetween(child->transform().rotation(), rot), 0.01f);
  // With the world pose kept, the parent's scale of 2 moves into the child's own local scale,
  // which was 1 until now.
  expectNear(child->transform().localScale(), {2, 2, 2});

  // With false the local values are kept instead, so the former world position (0, 5, 0) is now
  // read relative to the parent.
  child->setParent(parent, false);
  expectNear(child->transform().localPosition(), {0, 5, 0});
  EXPECT_EQ(parent->child(0), child);
}

// World position and rotation are kept between reads; after any change in
// the chain (own pose, a parent's or grandparent's pose or scale, a move to
// another parent) they must be what a fresh chain with the same local poses
// gives, to the last bit.
TEST(Transforms, KeptWorldPoseFollowsEveryChangeInTheChain) {
  Engine engine;
  Object* top = engine.createObject("Top");
  Object* mid = engine.createObject("Mid", top);
  Object* leaf = engine.createObject("Leaf", mid);
  Object* other = engine.createObject("Other");
  top->transform().setLocalPosition({1, 2, 3});
  top->transform().setLocalEulerAngles({10, 20, 30});
  mid->transform().setLocalPosition({0, 1, 0});
  mid->transform().setLocalEulerAngles({0, 45, 0});
  leaf->transform().setLocalPosition({0, 0, 2});
  other->transform().setLocalEulerAngles({0, 0, 60});
  other->transform().setLocalPosition({-4, 0, 0});

  // Rebuilds leaf's chain from the root down out of new objects, which have no earlier pose to
  // remember, and compares both ends. Its read of leaf also fills the kept values again, so each
  // change that follows has something to invalidate.
  auto expectFresh = [&](const char* after) {
    // The same local poses, under the same kind of chain, read once.
    std::vector<const Transform*> chain;
    for (const Transform* t = &leaf->transform(); t; t = t->parent()) chain.insert(chain.begin(), t);
    Object* copy = nullptr;
    for (const Transform* t : chain) {
      copy = engine.createObject("Copy", copy);
      copy->transform().setLocalPosition(t->localPosition());
      copy->transform().setLocalRotation(t->localRotation());
      copy->transform().setLocalScale(t->localScale());
    }
    const Vec3 p = leaf->transform().position(), q = copy->transform().position();
    const Quat r = leaf->transform().rotation(), s = copy->transform().rotation();
    // Both sides do the same arithmetic on the same local poses, so exact equality is expected; a
    // tolerance could hide a small stale difference.
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << after;
    EXPECT_TRUE(r == s) << after;
  };
  expectFresh("first read");
  leaf->transform().position();  // read again: the kept values
  leaf->transform().rotation();
  expectFresh("second read");
  top->transform().setLocalEulerAngles({0, 90, 0});
  expectFresh("grandparent turned");
  mid->transform().setLocalScale({2, 1, 3});
  expectFresh("parent scaled");
  top->transform().setPosition({5, 5, 5});
  expectFresh("grandparent moved");
  leaf->transform().setLocalRotation(Quat::euler(5, 6, 7));
  expectFresh("own turn");
  leaf->transform().setLocalPosition({1, 1, 1});
  expectFresh("own move");
  leaf->transform().setRotation(Quat::euler(0, 70, 0));
  expectFresh("own world turn");
  mid->transform().rotate({0, 15, 0});
  expectFresh("parent rotated");
  top->transform().lookAt({9, 0, 9});
  expectFresh("grandparent looked elsewhere");
  leaf->setParent(other, false);
  expectFresh("moved to another parent");
  other->transform().setLocalEulerAngles({0, 30, 0});
  expectFresh("new parent turned");
  // Leaf now hangs under other, so turning mid must leave it alone; the fresh chain here is only
  // Other and Leaf.
  mid->transform().setLocalEulerAngles({90, 0, 0});
  expectFresh("old parent turned");
}

TEST(Transforms, LookAtRotateAndInverse) {
  Engine engine;
  Object* o = engine.createObject("O");
  o->transform().setPosition({1, 0, 1});
  o->transform().lookAt({1, 0, 11});
  expectNear(o->transform().forward(), {0, 0, 1});
  o->transform().lookAt({11, 0, 1});
  expectNear(o->transform().forward(), {1, 0, 0});
  expectNear(o->transform().up(), {0, 1, 0});
  o->transform().rotate({0, -90, 0});
  expectNear(o->transform().forward(), {0, 0, 1});
  Vec3 w = o->transform().transformPoint({1, 2, 3});
  expectNear(o->transform().inverseTransformPoint(w), {1, 2, 3});
}

TEST(Transforms, ActiveInHierarchyFollowsAncestors) {
  Engine engine;
  Object* a = engine.createObject("A");
  Object* b = engine.createObject("B", a);
  Object* c = engine.createObject("C", b);
  b->setActive(false);
  EXPECT_TRUE(c->activeSelf());
  // Switching b off leaves c's own flag set, so c comes back by itself once b is active again.
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(engine.find("C"), nullptr) << "a name search finds active objects only";
  EXPECT_EQ(engine.find("A/B/C"), c) << "a path search finds inactive ones too";
  b->setActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  c->setTag("Player");
  EXPECT_EQ(engine.findWithTag("Player"), c);
  a->setActive(false);
  EXPECT_EQ(engine.findWithTag("Player"), nullptr);
}

// Counts the notices per watched transform.
struct MoveCounter : TransformWatcher {
  std::map<const Transform*, int> told;
  void transformMoved(Transform& t) override { ++told[&t]; }
  // Indexing the map adds a zero for a transform that was never told of, so this reads 0 instead
  // of failing, and cannot be const.
  int of(Object* o) { return told[&o->transform()]; }
};

TEST(Transforms, WatchersHearOwnAndAncestorMovesOnlyWhileWatching) {
  Engine engine;
  Object* root = engine.createObject("Root");
  Object* mid = engine.createObject("Mid", root);
  Object* leaf = engine.createObject("Leaf", mid);
  Object* other = engine.createObject("Other");
  Object* otherChild = engine.createObject("OtherChild", other);
  MoveCounter w;
  leaf->transform().watch(&w);
  leaf->transform().watch(&w);  // once is enough

  leaf->transform().setLocalPosition({1, 0, 0});
  root->transform().setLocalScale({2, 2, 2});
  mid->transform().setRotation(Quat::euler(0, 90, 0));
  // If the second watch call had added a second entry, the three moves would have counted as six.
  EXPECT_EQ(w.of(leaf), 3) << "its own move and two ancestors' moves";
  other->transform().setPosition({5, 0, 0});
  otherChild->transform().setPosition({6, 0, 0});
  EXPECT_EQ(w.of(leaf), 3) << "moves outside its line of ancestors";

  // Moved under another parent: told of the move itself, then of the new
  // parent's moves and no longer of the old one's.
  leaf->setParent(other, true);
  // How many notices a reparent that keeps the world pose sends is left open, so the later checks
  // count from this value.
  int afterMove = w.of(leaf);
  EXPECT_GE(afterMove, 4);
  root->transform().setPosition({0, 1, 0});
  mid->transform().setPosition({0, 2, 0});
  EXPECT_EQ(w.of(leaf), afterMove);
  other->transform().setPosition({0, 3, 0});
  EXPECT_EQ(w.of(leaf), afterMove + 1);

  // One unwatch ends it although watch was called twice: registrations are not counted.
  leaf->transform().unwatch(&w);
  EXPECT_FALSE(leaf->transform().watched());
  other->transform().setPosition({0, 4, 0});
  leaf->transform().setPosition({0, 5, 0});
  EXPECT_EQ(w.of(leaf), afterMove + 1);

  // A parent watched as well as its child: each is told of its own.
  MoveCounter both;
  other->transform().watch(&both);
  leaf->transform().watch(&both);
  other->transform().setPosition({0, 6, 0});
  EXPECT_EQ(both.of(other), 1);
  EXPECT_EQ(both.of(leaf), 1);
  // both is declared after engine and so is destroyed first; the transforms must not be left
  // holding a pointer to it.
  other->transform().unwatch(&both);
  leaf->transform().unwatch(&both);
}

}  // namespace
}  // namespace sl::test
