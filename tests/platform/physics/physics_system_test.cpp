/*
 * Runs small scenes through the engine in steps of 0.02 seconds and checks what the physics does
 * with them: falling, forces, frozen axes, trigger callbacks, ray casts and the taking over of
 * moved transforms. Game code changes transforms or collider fields, a step or ray cast brings the
 * physics world up to date, and bodies write their new poses back to their transforms. Trigger
 * events are counted by a behaviour placed on either side of a contact. The counters for pending
 * moves and pose checks show how much work was done, so the tests also catch needless polling.
 */
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

#include <map>

#include <gtest/gtest.h>

#include "platform/core/content.h"

namespace sl {
namespace {

// Counts trigger callbacks per (receiving object, other object's tag).
struct TriggerLog : Behaviour {
  // Keyed by the tag of the other side, so a car reads "Coin" and the zone reads "Player". Looking
  // up a tag that was never met adds a zero entry, which lets tests expect 0 directly.
  std::map<std::string, int> entered, left;
  std::vector<std::string> order;
  void onTriggerEnter(Collider& other) override {
    ++entered[other.object().tag()];
    order.push_back("enter " + other.object().name());
  }
  void onTriggerExit(Collider& other) override {
    ++left[other.object().tag()];
    order.push_back("exit " + other.object().name());
  }
};

// The system is bound to the engine by reference, so the engine must be declared first: it is then
// built before the system and destroyed after it.
struct PhysicsScene : ::testing::Test {
  Engine engine;
  PhysicsSystem physics{engine};

  void SetUp() override { TypeRegistry::global().add<TriggerLog>("TriggerLog"); }

  Object* ground() {
    Object* g = engine.createObject("Ground");
    g->addComponent<PlaneCollider>();
    return g;
  }
  // Without a body the box is static; tests that want it to move add a RigidBody afterwards. Size
  // and trigger are plain fields, so changed() is what has the collider rebuilt with them.
  Object* box(const std::string& name, Vec3 at, Vec3 size, bool trigger, std::string tag = "Untagged") {
    Object* o = engine.createObject(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    auto* c = o->addComponent<BoxCollider>();
    c->size = size;
    c->trigger = trigger;
    c->changed();
    return o;
  }
  // A body moving along +x at 10 m/s, without gravity.
  Object* mover(const std::string& name, Vec3 at, std::string tag = "Player") {
    // With gravity and drag off the speed stays constant: 0.2 units a step, so 100 steps carry it
    // from x = 0 to about 20, well past anything placed at x = 5.
    Object* o = engine.createObject(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    auto* rb = o->addComponent<RigidBody>();
    rb->useGravity = false;
    rb->drag = 0;
    o->addComponent<SphereCollider>();
    rb->setVelocity({10, 0, 0});
    return o;
  }
  // Each frame lasts 0.02 seconds and makes one physics step, which the velocities expected in the
  // force test rely on.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.02);
  }
};

TEST_F(PhysicsScene, BodyFallsAndRestsAndItsTransformFollows) {
  ground();
  Object* crate = box("Crate", {0, 4, 0}, {1, 1, 1}, false);
  auto* rb = crate->addComponent<RigidBody>();
  rb->mass = 5;
  steps(10);
  EXPECT_LT(crate->transform().position().y, 4.0f);
  steps(200);
  // The crate is one unit high, so its centre rests half a unit above the ground.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(rb->speed(), 0.05f);
  // Bullet keeps the inverse of the mass, here 1/5. The mass was set after the component was
  // added, so this shows that the later value reached the body.
  EXPECT_NEAR(1.0f / rb->bullet()->getInvMass(), 5.0f, 1e-3f);

  // A move by game code teleports the body; it falls again from there.
  crate->transform().setPosition({3, 6, 0});
  // One step only: the body must be at the new place and have barely begun to fall, so y is still
  // close to 6.
  steps(1);
  EXPECT_NEAR(crate->transform().position().x, 3.0f, 1e-3f);
  EXPECT_GT(crate->transform().position().y, 5.5f);

  // Kinematic: it stays where it is put.
  rb->setKinematic(true);
  steps(30);
  // The height is read after 30 kinematic steps and compared exactly after 30 more, so even a slow
  // drift would fail.
  float y = crate->transform().position().y;
  steps(30);
  EXPECT_FLOAT_EQ(crate->transform().position().y, y);
  // Back to dynamic, the body must start falling by itself, although it has stood still for 60
  // steps.
  rb->setKinematic(false);
  steps(30);
  EXPECT_LT(crate->transform().position().y, y);
}

TEST_F(PhysicsScene, ForcesInEachModeAlongWorldAndOwnAxes) {
  // Force gives 4 / 2 * 0.02 = 0.04 and Acceleration 4 * 0.02 = 0.08, as it ignores the mass.
  // Impulse gives 4 / 2 = 2 and VelocityChange the plain 4; neither depends on the step length. In
  // the relative cases the quarter turn about y takes the object's own z axis to world x.
  struct Case {
    ForceMode mode;
    bool relative;
    Vec3 expectVelocity;  // after one step, mass 2, value (0, 0, 4), turned 90 degrees about y
  } cases[] = {
      {ForceMode::Force, false, {0, 0, 4.0f / 2 * 0.02f}},
      {ForceMode::Acceleration, false, {0, 0, 4 * 0.02f}},
      {ForceMode::Impulse, false, {0, 0, 2}},
      {ForceMode::VelocityChange, false, {0, 0, 4}},
      {ForceMode::VelocityChange, true, {4, 0, 0}},
      {ForceMode::Impulse, true, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    Object* o = engine.createObject("Puck");
    o->transform().setRotation(Quat::euler(0, 90, 0));
    auto* rb = o->addComponent<RigidBody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->drag = 0;
    o->addComponent<SphereCollider>();
    if (c.relative) rb->addRelativeForce({0, 0, 4}, c.mode);
    else rb->addForce({0, 0, 4}, c.mode);
    steps(1);
    Vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expectVelocity.x, 1e-3f) << static_cast<int>(c.mode) << " " << c.relative;
    EXPECT_NEAR(v.z, c.expectVelocity.z, 1e-3f) << static_cast<int>(c.mode) << " " << c.relative;
    // Every puck is made at the origin, so the old one must be gone before the next appears, or
    // the two would collide and spoil the velocities.
    engine.destroyImmediate(o);
  }
}

TEST_F(PhysicsScene, ConstraintsFreezeAxes) {
  // The flags are bits that can be joined: the last case freezes height and the turn about z
  // together, so the body must neither fall nor spin.
  struct Case {
    int constraints;
    bool falls, spins;
  } cases[] = {{0, true, true}, {freeze::kPositionY, false, true}, {freeze::kRotation, true, false},
               {freeze::kPositionY | freeze::kRotationZ, false, false}};
  for (const Case& c : cases) {
    Object* o = engine.createObject("Puck");
    o->transform().setPosition({0, 10, 0});
    auto* rb = o->addComponent<RigidBody>();
    rb->constraints = c.constraints;
    o->addComponent<BoxCollider>();
    steps(1);
    rb->addTorque({0, 0, 5}, ForceMode::Impulse);
    steps(10);
    // Eleven steps are 0.22 seconds. At 9.81 a free body drops about 0.24 units in that time, so
    // 9.9 clearly parts falling from frozen. Comparing with EXPECT_EQ also fails a body that moves
    // when it should not.
    EXPECT_EQ(o->transform().position().y < 9.9f, c.falls) << c.constraints;
    EXPECT_EQ(std::fabs(rb->angularVelocity().z) > 0.1f, c.spins) << c.constraints;
    engine.destroyImmediate(o);
  }
}

TEST_F(PhysicsScene, BodyPassingThroughATriggerEntersOnceAndLeavesOnce) {
  // The zone spans x from 4 to 6, so the car is inside it for many steps; a count of one proves
  // that staying inside is not reported as entering again.
  Object* zone = box("Zone", {5, 0, 0}, {2, 2, 2}, true, "Coin");
  auto* zoneLog = zone->addComponent<TriggerLog>();
  Object* car = mover("Car", {0, 0, 0});
  auto* carLog = car->addComponent<TriggerLog>();
  steps(100);
  EXPECT_EQ(carLog->entered["Coin"], 1);
  EXPECT_EQ(carLog->left["Coin"], 1);
  EXPECT_EQ(zoneLog->entered["Player"], 1);
  EXPECT_EQ(zoneLog->left["Player"], 1);
  // No pair may linger once the car is out, or a later removal could report a second exit.
  EXPECT_EQ(physics.touchingPairs(), 0u);
}

TEST_F(PhysicsScene, NestedColliderReportsToItselfAndToTheBodyObject) {
  box("Zone", {5, 0, 0}, {2, 2, 2}, true, "Coin");
  Object* car = mover("Car", {0, 0, 0});
  // With the car's own sphere off, only the bumper can touch the zone. The bumper has no body of
  // its own and counts as part of the car's, so the contact is reported to both objects, once
  // each.
  car->getComponent<SphereCollider>()->setEnabled(false);
  Object* bumper = engine.createObject("Bumper", car);
  bumper->transform().setLocalPosition({0, 0, 0});
  bumper->addComponent<BoxCollider>();
  auto* carLog = car->addComponent<TriggerLog>();
  auto* bumperLog = bumper->addComponent<TriggerLog>();
  steps(100);
  EXPECT_EQ(bumperLog->entered["Coin"], 1);
  EXPECT_EQ(bumperLog->left["Coin"], 1);
  EXPECT_EQ(carLog->entered["Coin"], 1);
  EXPECT_EQ(carLog->left["Coin"], 1);
  // The bumper moved with the body.
  EXPECT_GT(bumper->transform().position().x, 10.0f);
}

TEST_F(PhysicsScene, TriggerOnABodyMeetsStaticSolids) {
  Object* wall = box("Wall", {5, 0, 0}, {1, 4, 4}, false, "Wall");
  auto* wallLog = wall->addComponent<TriggerLog>();
  // Here the roles are swapped: the moving side is the trigger and the wall is solid. Both still
  // hear of it.
  Object* probe = mover("Probe", {0, 0, 0});
  probe->getComponent<SphereCollider>()->trigger = true;
  probe->getComponent<SphereCollider>()->changed();
  auto* probeLog = probe->addComponent<TriggerLog>();
  steps(100);
  EXPECT_EQ(probeLog->entered["Wall"], 1);
  EXPECT_EQ(probeLog->left["Wall"], 1);
  EXPECT_EQ(wallLog->entered["Player"], 1);
  EXPECT_GT(probe->transform().position().x, 10.0f) << "a trigger does not stop its body";
}

TEST_F(PhysicsScene, LeavingByDestroyDisableDeactivateOrTeleport) {
  // A deactivated object's own behaviours are off, so only the other side hears.
  struct Case {
    // Deactivating the car gives carLeft = 0 because its log is switched off along with it. When
    // the trigger is destroyed, its log goes too, so that side is not read again.
    std::string how;
    int carLeft, zoneLeft;  // -1: not checked
  } cases[] = {{"destroy trigger", 1, -1}, {"disable trigger", 1, 1}, {"deactivate car", 0, 1}, {"teleport car", 1, 1}};
  for (const Case& c : cases) {
    Object* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true, "Coin");
    auto* zoneLog = zone->addComponent<TriggerLog>();
    Object* car = engine.createObject("Car");
    car->setTag("Player");
    // Without gravity the car stays at the centre of the zone, and whatever ends the contact is
    // the change made by the case.
    car->addComponent<RigidBody>()->useGravity = false;
    car->addComponent<SphereCollider>();
    auto* carLog = car->addComponent<TriggerLog>();
    steps(2);
    ASSERT_EQ(carLog->entered["Coin"], 1) << c.how;
    ASSERT_EQ(zoneLog->entered["Player"], 1) << c.how;
    if (c.how == "destroy trigger") engine.destroy(zone);
    if (c.how == "disable trigger") zone->getComponent<BoxCollider>()->setEnabled(false);
    if (c.how == "deactivate car") car->setActive(false);
    if (c.how == "teleport car") car->transform().setPosition({50, 0, 0});
    if (c.how != "destroy trigger") {
      // Disabling and deactivating report the exit inside the call itself. A teleport only changes
      // the transform, and the physics learns of the new place in the next step, so the count is
      // still 0 here.
      EXPECT_EQ(zoneLog->left["Player"], c.how == "teleport car" ? 0 : c.zoneLeft)
          << c.how << ": leaving is at once, teleporting waits for the step";
    }
    steps(2);
    EXPECT_EQ(carLog->left["Coin"], c.carLeft) << c.how;
    // The entry count must stay at one: a way of leaving that briefly rebuilt the contact would
    // show up as a second entry.
    EXPECT_EQ(carLog->entered["Coin"], 1) << c.how;
    if (c.zoneLeft >= 0) {
      EXPECT_EQ(zoneLog->left["Player"], c.zoneLeft) << c.how;
    }
    EXPECT_EQ(physics.touchingPairs(), 0u) << c.how;
    if (c.how != "destroy trigger") engine.destroy(zone);
    engine.destroy(car);
    // This step lets the destroyed objects leave the world before the next case puts new ones in
    // the same place.
    steps(1);
  }
}

TEST_F(PhysicsScene, CallbackThatDestroysTheOtherSideIsSafe) {
  // The other object, with its collider, is gone before the callback returns, so the system must
  // not touch that collider again while it finishes the event.
  struct Eater : Behaviour {
    int eaten = 0;
    void onTriggerEnter(Collider& other) override {
      ++eaten;
      Engine::current().destroyImmediate(&other.object());
    }
  };
  // The coins stand at x = 3, 5 and 7, so the car meets them one after another and the callback
  // runs three times.
  for (int i = 0; i < 3; ++i) box("Coin" + std::to_string(i), {3.0f + 2 * i, 0, 0}, {1, 1, 1}, true, "Coin");
  Object* car = mover("Car", {0, 0, 0});
  auto* eater = car->addComponent<Eater>();
  steps(100);
  // Three proves that the first removals did not stop later contacts from being reported.
  EXPECT_EQ(eater->eaten, 3);
  EXPECT_EQ(engine.findWithTag("Coin"), nullptr);
}

TEST_F(PhysicsScene, RayCastsHitSolidsOnlyAndNeverTheBodyTheyStartIn) {
  ground();
  box("Zone", {0, 3, 0}, {4, 1, 4}, true, "Coin");
  Object* roof = box("Roof", {0, 6, 0}, {4, 1, 4}, false, "Roof");
  Object* car = engine.createObject("Car");
  car->transform().setPosition({0, 1, 0});
  car->addComponent<RigidBody>()->isKinematic = true;
  // The car fills y from 0.5 to 1.5, so the rays that start at y = 1 begin inside it and must not
  // report it.
  car->addComponent<BoxCollider>()->size = {2, 1, 4};

  RaycastHit hit;
  // Down from inside the car: the ground, not the car.
  ASSERT_TRUE(raycast({0, 1, 0}, {0, -1, 0}, hit, 5));
  // From y = 1 down to the ground at y = 0.
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
  EXPECT_EQ(hit.object()->name(), "Ground");
  // Up from inside the car: through the trigger zone to the roof's underside.
  ASSERT_TRUE(raycast({0, 1, 0}, {0, 1, 0}, hit, 10));
  EXPECT_EQ(hit.object(), roof);
  EXPECT_EQ(hit.object()->tag(), "Roof");
  // The roof is one unit thick around y = 6, which puts its underside at 5.5. The zone between 2.5
  // and 3.5 lies on the way and is passed over as a trigger.
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
  // From above: the car is hit, and its body reported.
  ASSERT_TRUE(raycast({0, 4, 0}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.object(), car);
  EXPECT_EQ(hit.rigidBody(), car->getComponent<RigidBody>());
  // Too short: a miss.
  EXPECT_FALSE(raycast({0, 4, 0}, {0, -1, 0}, hit, 2));
  EXPECT_FALSE(raycast({20, 4, 20}, {0, 1, 0}, 100));
}

TEST_F(PhysicsScene, ComponentsComeFromTemplateData) {
  engine.content().put("props/crate", Json::parse(R"({
    "name": "Crate", "tag": "Crate",
    "transform": {"position": [0, 3, 0]},
    "components": [
      {"type": "RigidBody", "mass": 12, "drag": 0.2, "useGravity": true},
      {"type": "BoxCollider", "size": [2, 2, 2], "center": [0, 0, 0]},
      {"type": "SphereCollider", "radius": 0.5, "center": [0, 1.5, 0], "trigger": true}
    ]})"));
  ground();
  Object* crate = engine.instantiate(TemplateRef{"props/crate"});
  ASSERT_NE(crate, nullptr);
  auto* rb = crate->getComponent<RigidBody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass, 12);
  EXPECT_FLOAT_EQ(crate->getComponent<BoxCollider>()->size.x, 2);
  EXPECT_TRUE(crate->getComponent<SphereCollider>()->isTrigger());
  steps(150);
  // The box is two units high, so the crate comes to rest with its centre at 1.
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);
  // Both colliders belong to the one body on their object; the trigger sphere does not need a body
  // of its own.
  EXPECT_EQ(crate->getComponent<SphereCollider>()->attachedRigidBody(), rb);
}

TEST_F(PhysicsScene, StaticColliderFollowsItsObjectUnlessFixed) {
  for (bool fixed : {false, true}) {
    Object* wall = box("Wall", {0, 0, 0}, {1, 1, 1}, false);
    // Set after box() has built the collider, so the flag has to take effect on later moves
    // without a rebuild.
    wall->getComponent<BoxCollider>()->fixed = fixed;
    ASSERT_TRUE(raycast({0, 5, 0}, {0, -1, 0}, 10)) << fixed;
    wall->transform().setPosition({10, 0, 0});
    // A fixed collider does not even enter the list of moves, so it costs nothing when its object
    // moves.
    EXPECT_EQ(physics.pendingMoves(), fixed ? 0u : 1u) << fixed;
    steps(1);
    // One ray at the new place and one at the old: a following collider is found only at the
    // first, a fixed one only where it was built.
    EXPECT_EQ(raycast({10, 5, 0}, {0, -1, 0}, 10), !fixed) << fixed;
    EXPECT_EQ(raycast({0, 5, 0}, {0, -1, 0}, 10), fixed) << fixed;
    // Rebuilt on request, a fixed collider takes its object's pose.
    wall->getComponent<BoxCollider>()->changed();
    // changed() works without a step in between; the ray cast right after it already finds the new
    // pose.
    EXPECT_TRUE(raycast({10, 5, 0}, {0, -1, 0}, 10)) << fixed;
    engine.destroyImmediate(wall);
  }
}

TEST_F(PhysicsScene, MovesAreTakenFromTransformNoticesAndStillCollidersCostNothing) {
  // A level that stands still: once its colliders are in, no step looks at
  // any of their poses.
  for (int i = 0; i < 200; ++i) box("Block" + std::to_string(i), {3.0f * i, 0, 50}, {1, 1, 1}, false);
  Object* wall = box("Wall", {0, 0, 0}, {1, 1, 1}, false);
  steps(20);
  EXPECT_EQ(physics.pendingMoves(), 0u);
  EXPECT_EQ(physics.poseChecks(), 0u);

  // A move is noted at once (two changes, one entry); the next ray cast or
  // step takes the new pose, and later steps look at nothing again.
  wall->transform().setPosition({-10, 0, 0});
  wall->transform().rotate({0, 45, 0});
  EXPECT_EQ(physics.pendingMoves(), 1u);
  EXPECT_TRUE(raycast({-10, 5, 0}, {0, -1, 0}, 10));
  EXPECT_FALSE(raycast({0, 5, 0}, {0, -1, 0}, 10));
  // The ray cast emptied the list itself, so queries between steps see moved colliders at their
  // new place.
  EXPECT_EQ(physics.pendingMoves(), 0u);
  steps(20);
  // Two changes to the wall and 20 steps came to one pose check in all.
  EXPECT_EQ(physics.poseChecks(), 1u);

  // Colliders under a parent follow its moves; a child moved to another
  // parent follows the new one and no longer the old one.
  Object* rack = engine.createObject("Rack");
  Object* shelf = engine.createObject("Shelf");
  for (int i = 0; i < 3; ++i) {
    Object* slot = engine.createObject("Slot" + std::to_string(i), rack);
    slot->transform().setLocalPosition({4.0f * i, 0, 0});
    slot->addComponent<BoxCollider>();
  }
  steps(1);
  const std::size_t before = physics.poseChecks();
  rack->transform().setPosition({0, 0, -30});
  // One move of the rack queues an entry for each of the three colliders below it, not for the
  // rack, which has none.
  EXPECT_EQ(physics.pendingMoves(), 3u);
  steps(1);
  EXPECT_EQ(physics.poseChecks(), before + 3);
  EXPECT_TRUE(raycast({8, 5, -30}, {0, -1, 0}, 10));
  EXPECT_FALSE(raycast({8, 5, 0}, {0, -1, 0}, 10));
  // The slot keeps its place in the world, at z = -30, although its new parent stands at the
  // origin. Moving the shelf by 20 then brings it to -10, which the ray below looks for.
  rack->find("Slot2")->setParent(shelf, true);
  steps(1);
  rack->transform().setPosition({0, 0, -40});
  // Only the two slots left on the rack are queued; the shelf's move adds the third.
  EXPECT_EQ(physics.pendingMoves(), 2u);
  shelf->transform().setPosition({0, 0, 20});
  EXPECT_EQ(physics.pendingMoves(), 3u);
  steps(1);
  EXPECT_TRUE(raycast({8, 5, -10}, {0, -1, 0}, 10)) << "the adopted slot moved with its new parent";

  // A static trigger moved onto a kinematic body reports it; the body, moved
  // by its transform, is found at its new place too.
  Object* cart = engine.createObject("Cart");
  cart->transform().setPosition({0, 0, -60});
  cart->addComponent<RigidBody>()->isKinematic = true;
  cart->addComponent<BoxCollider>();
  auto* log = cart->addComponent<TriggerLog>();
  Object* zone = box("Zone", {0, 0, -80}, {2, 2, 2}, true, "Zone");
  steps(2);
  EXPECT_EQ(log->entered["Zone"], 0);
  zone->transform().setPosition({0, 0, -60});
  steps(1);
  EXPECT_EQ(log->entered["Zone"], 1);
  cart->transform().setPosition({0, 0, -70});
  steps(1);
  // The cart is now 10 units from the zone, whose half width is 1, so the same step that moved the
  // body also ended the contact.
  EXPECT_TRUE(raycast({0, 5, -70}, {0, -1, 0}, 10));
  EXPECT_EQ(log->left["Zone"], 1);

  // A collider that goes while its move waits leaves the list with it.
  wall->transform().setPosition({-20, 0, 0});
  EXPECT_EQ(physics.pendingMoves(), 1u);
  engine.destroyImmediate(wall);
  EXPECT_EQ(physics.pendingMoves(), 0u);
  steps(1);
  // The wall must not come back through its queued move.
  EXPECT_FALSE(raycast({-20, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(PhysicsScene, BodiesTakeTheirTransformOnlyWhenGameCodeMovesIt) {
  ground();
  Object* crate = box("Crate", {0, 4, 0}, {1, 1, 1}, false);
  crate->addComponent<RigidBody>();
  // A kinematic pod under a plain object: moving the parent moves the pod.
  Object* rig = engine.createObject("Rig");
  Object* pod = box("Pod", {0, 0, 0}, {1, 1, 1}, false);
  // With false the pod's local position is not adjusted to keep its place in the world; the next
  // line sets it anyway.
  pod->setParent(rig, false);
  pod->transform().setLocalPosition({10, 0.5f, 0});
  pod->addComponent<RigidBody>()->isKinematic = true;
  steps(1);
  // Checks are compared with this count from here on, so whatever the first step needed to bring
  // the objects in does not matter.
  const std::size_t before = physics.poseChecks();

  // The crate falls and the pod stands: the simulation's own writes to the
  // crate's transform are not taken for moves, and nothing reads a pose.
  steps(30);
  EXPECT_LT(crate->transform().position().y, 3.5f);
  EXPECT_EQ(physics.poseChecks(), before);

  // A move by game code is taken once, on the next step, and the body is there.
  crate->transform().setPosition({-10, 6, 0});
  steps(1);
  EXPECT_EQ(physics.poseChecks(), before + 1);
  EXPECT_NEAR(crate->transform().position().x, -10.0f, 1e-3f);
  // The ray reaches down to y = 5, which is enough for the crate near 6 but not for the ground, so
  // a hit can only be the crate.
  EXPECT_TRUE(raycast({-10, 8, 0}, {0, -1, 0}, 3));
  rig->transform().setPosition({0, 0, 20});
  steps(1);
  EXPECT_EQ(physics.poseChecks(), before + 2);
  EXPECT_TRUE(raycast({10, 5, 20}, {0, -1, 0}, 10)) << "the pod followed its parent";
  // The length matters: from y = 5 the ray ends at 0.6, below the top of a pod left behind at 1.0
  // but above the ground, which would otherwise count as a hit.
  EXPECT_FALSE(raycast({10, 5, 0}, {0, -1, 0}, 4.4f));
  steps(10);
  // Ten more steps while the crate falls add nothing: each move was taken exactly once.
  EXPECT_EQ(physics.poseChecks(), before + 2);
}

TEST_F(PhysicsScene, BadShapeIsReportedAndLeavesTheRestWorking) {
  Log::clear();
  // A width of zero gives no usable shape. The collider is named in the log and stays out of the
  // world, so the ray finds nothing where it should stand.
  box("Flat", {0, 0, 0}, {0, 1, 1}, false);
  EXPECT_FALSE(raycast({0, 5, 0}, {0, -1, 0}, 10));
  EXPECT_TRUE(Log::contains("Collider Flat has no usable shape (check its sizes)"));
  // The good box goes to the very same spot, so the hit also shows that the flat one left nothing
  // behind in its way.
  box("Good", {0, 0, 0}, {1, 1, 1}, false);
  EXPECT_TRUE(raycast({0, 5, 0}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace sl
