/*
 * Mirrors enabled colliders and rigid bodies into a Bullet world, steps it, and turns changes in
 * contact into trigger callbacks. Enabling a component only queues it; sync() builds queued bodies
 * first and attaches colliders after, so that a collider can find its body among its parents. A
 * step syncs, copies game-made changes into Bullet, simulates and copies poses back, after which
 * the touching pairs are compared with the stored ones. Trigger callbacks may switch components
 * off or destroy them, so the code that sends them works on copies and looks things up again
 * between calls.
 */
#include "platform/physics/physics_system.h"

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/type_registry.h"

namespace sl {

using physics::fromBt;
using physics::Pose;
using physics::toBt;

namespace {

std::vector<PhysicsSystem*>& living() {
  static std::vector<PhysicsSystem*> v;
  return v;
}

Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// The centre goes through the full transform, scale included. The pose itself carries no scale,
// because makeShape() builds that into the shape.
Pose worldPoseOf(const Collider& c) {
  const Transform& t = c.transform();
  return {t.transformPoint(c.center), t.rotation()};
}

// Keeps the order of the remaining entries, and does nothing when x is absent.
template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

}  // namespace

void registerPhysicsTypes() {
  auto& r = TypeRegistry::global();
  r.add<RigidBody>("RigidBody");
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshCollider>("MeshCollider");
  r.add<PlaneCollider>("PlaneCollider");
}

PhysicsSystem::PhysicsSystem(Engine& engine, Vec3 gravity)
    : engine_(engine), world_(std::make_unique<physics::PhysicsWorld>(gravity)) {
  registerPhysicsTypes();
  living().push_back(this);
  engine_.addSystem(this);
  // Components enabled before the system existed join now.
  engine_.forEachObject([this](Object& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      if (!c->isActiveAndEnabled() || !c->created()) continue;
      // The system_ test leaves alone components that have already joined a system, here and for
      // colliders below.
      if (auto* b = dynamic_cast<RigidBody*>(c.get()); b && !b->system_) bodyOn(*b);
      if (auto* k = dynamic_cast<Collider*>(c.get()); k && !k->system_) colliderOn(*k);
    }
  });
}

PhysicsSystem::~PhysicsSystem() {
  // Copies are walked because colliderOff() and bodyOff() erase from the originals. Colliders go
  // first, so the bodies have no members left when their turn comes.
  for (Collider* c : std::vector<Collider*>(colliders_.begin(), colliders_.end())) colliderOff(*c, false);
  for (RigidBody* b : std::vector<RigidBody*>(bodies_)) bodyOff(*b, false);
  // Bodies still queued are not in bodies_ yet but already point here. Colliders need no such
  // pass, since colliderOn() lists them at once.
  for (auto& r : pendingBodies_)
    if (r) r->system_ = nullptr;
  eraseOne(living(), this);
  if (Engine::hasCurrent() && &Engine::current() == &engine_) engine_.removeSystem(this);
}

// Searches from the newest, so with two systems on one engine the later one is returned.
PhysicsSystem* PhysicsSystem::current() {
  if (!Engine::hasCurrent()) return nullptr;
  Engine* e = &Engine::current();
  auto& v = living();
  for (auto it = v.rbegin(); it != v.rend(); ++it)
    if (&(*it)->engine_ == e) return *it;
  return nullptr;
}

// ---- registration -----------------------------------------------------------

void PhysicsSystem::colliderOn(Collider& c) {
  // The collider counts as a member from now on, but has no shape or Bullet object until sync()
  // attaches it.
  c.system_ = this;
  colliders_.insert(&c);
  pendingColliders_.emplace_back(&c);
}

void PhysicsSystem::colliderOff(Collider& c, bool callbacks) {
  if (c.system_ != this) return;
  // Pairs must go first: leavePairs() needs the collider still listed and its body still linked to
  // reach the right behaviours. An entry left in the pending list does no harm, as sync() skips it
  // once system_ is cleared.
  leavePairs(c, callbacks);
  detach(c);
  colliders_.erase(&c);
  c.system_ = nullptr;
}

void PhysicsSystem::bodyOn(RigidBody& b) {
  b.system_ = this;
  pendingBodies_.emplace_back(&b);
}

void PhysicsSystem::bodyOff(RigidBody& b, bool callbacks) {
  if (b.system_ != this) return;
  // Its colliders become static (or join a body further up) at the next sync.
  std::vector<Collider*> members = b.solids_;
  members.insert(members.end(), b.triggers_.begin(), b.triggers_.end());
  for (Collider* c : members) {
    if (callbacks) leavePairs(*c, true);
    detach(*c);
    if (callbacks) pendingColliders_.emplace_back(c);
  }
  dropBody(b);
  b.system_ = nullptr;
}

// ---- building ---------------------------------------------------------------

void PhysicsSystem::sync() {
  // Moves come before attaching, since newly attached colliders read their pose directly.
  if (!moved_.empty()) applyMoves();
  if (pendingBodies_.empty() && pendingColliders_.empty()) return;
  auto bodies = std::move(pendingBodies_);
  pendingBodies_.clear();
  for (auto& r : bodies) {
    RigidBody* b = r.get();
    // Skips entries that went stale while queued: destroyed, disabled, handed to no system, or
    // already built because they were queued twice.
    if (b && b->system_ == this && !b->body_ && b->isActiveAndEnabled()) buildBody(*b);
  }
  // Building a body may hand colliders back to the pending list.
  while (!pendingColliders_.empty()) {
    auto cs = std::move(pendingColliders_);
    pendingColliders_.clear();
    for (auto& r : cs) {
      Collider* c = r.get();
      // The attached_ test also covers duplicates, such as changed() called twice before a sync:
      // the first entry attaches and the second is ignored.
      if (c && c->system_ == this && !c->attached_ && c->isActiveAndEnabled()) attach(*c);
    }
  }
  // Rebuilding waits until every collider is attached, so a body gaining four boxes gets one new
  // compound instead of four.
  for (RigidBody* b : compoundsToRebuild_)
    if (b->body_) rebuildCompound(*b);
  compoundsToRebuild_.clear();
}

// The nearest built body wins, starting at the collider's own object. A body that is not built is
// passed over and the search goes on upwards.
void PhysicsSystem::attach(Collider& c) {
  RigidBody* body = nullptr;
  if (!c.staticOnly())
    for (Object* o = &c.object(); o && !body; o = o->parent())
      for (RigidBody* b : o->getComponents<RigidBody>())
        if (b->system_ == this && b->body_) { body = b; break; }

  c.shape_ = c.makeShape(absScale(c.transform().lossyScale()));
  // attached_ stays false and the entry has left the queue, so nothing retries until the collider
  // is queued again, for example by changed().
  if (!c.shape_) {
    Log::error("Collider " + c.object().path() + " has no usable shape (check its sizes)");
    return;
  }
  Pose world = worldPoseOf(c);
  c.info_ = {&c, c.trigger, false};
  if (body) {
    Quat inv = body->transform().rotation().inverse();
    // The offset is in world units turned into the body's axes, without scale. An unrotated body
    // at (5, 0, 0) and a collider at (5, 1, 0) give (0, 1, 0).
    c.localPose_ = {inv * (world.position - body->transform().position()), (inv * world.rotation).normalized()};
    if (c.trigger) {
      c.own_ = world_->addTrigger(c.shape_.get(), world, true, &c.info_);
      body->triggers_.push_back(&c);
    } else {
      body->solids_.push_back(&c);
      if (std::find(compoundsToRebuild_.begin(), compoundsToRebuild_.end(), body) == compoundsToRebuild_.end())
        compoundsToRebuild_.push_back(body);
    }
  } else {
    c.own_ = c.trigger ? world_->addTrigger(c.shape_.get(), world, false, &c.info_)
                       : world_->addStaticSolid(c.shape_.get(), world, &c.info_);
    // Only colliders without a body watch their transform; the others are carried along by the
    // body.
    if (!c.fixed) {
      c.transform().watch(&c);
      c.watching_ = true;
    }
  }
  c.body_ = body;
  c.attached_ = true;
}

void PhysicsSystem::detach(Collider& c) {
  if (!c.attached_) return;
  // On a body, a trigger has an object of its own and a solid is a child of
  // the body's compound (the trigger flag may have changed since).
  bool ownObject = c.own_ != nullptr;
  if (c.own_) {
    world_->remove(c.own_);
    c.own_ = nullptr;
  }
  if (RigidBody* b = c.body_) {
    if (ownObject) {
      eraseOne(b->triggers_, &c);
    } else {
      eraseOne(b->solids_, &c);
      // The compound still points at this shape: rebuild it before the shape goes.
      if (b->body_) rebuildCompound(*b);
    }
  }
  if (c.watching_) {
    c.transform().unwatch(&c);
    c.watching_ = false;
  }
  // A stale entry would make applyMoves() use the own_ pointer cleared above.
  if (c.moved_) {
    eraseOne(moved_, &c);
    c.moved_ = false;
  }
  // The shape is freed only now, when neither a world object nor a compound refers to it.
  c.shape_.reset();
  c.body_ = nullptr;
  c.childIndex_ = -1;
  c.attached_ = false;
}

// Bullet needs a shape before any solid has been attached, so the body starts on a small
// placeholder sphere that pushes nothing. rebuildCompound() swaps it out once there are solids.
void PhysicsSystem::buildBody(RigidBody& b) {
  b.compound_ = std::make_unique<btCompoundShape>();
  b.placeholder_ = std::make_unique<btSphereShape>(0.05f);
  b.info_ = {&b, false, true};
  const Transform& t = b.transform();
  b.body_ = world_->addBody(b.placeholder_.get(), b.mass > 0 ? b.mass : 1, {t.position(), t.rotation()},
                           b.isKinematic, &b.info_);
  b.body_->setCollisionFlags(b.body_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  b.applied_ = {};
  // addBody() was already given the kinematic flag, so recording it keeps applyBodySettings() from
  // switching it again.
  b.applied_.kinematic = b.isKinematic;
  b.transform().watch(&b);
  b.movedByGame_ = false;
  bodies_.push_back(&b);
  applyBodySettings(b);
  // Colliders already placed below this body (as static ones, or on a body
  // further up) move to it.
  for (Collider* c : b.object().getComponentsInChildren<Collider>())
    if (c->system_ == this) {
      // Without detaching, sync() would skip the collider as already attached. One that belongs to
      // a nearer body further down simply finds that body again.
      if (c->attached_) detach(*c);
      pendingColliders_.emplace_back(c);
    }
}

// The body leaves the world before its shapes are freed, and leaves both lists so that no later
// loop meets it with a null body_.
void PhysicsSystem::dropBody(RigidBody& b) {
  if (b.body_) b.transform().unwatch(&b);
  eraseOne(bodies_, &b);
  eraseOne(compoundsToRebuild_, &b);
  if (b.body_) world_->remove(b.body_);
  b.body_ = nullptr;
  b.compound_.reset();
  b.placeholder_.reset();
  b.solids_.clear();
  b.triggers_.clear();
  b.hasTarget_ = false;
}

void PhysicsSystem::rebuildCompound(RigidBody& b) {
  auto fresh = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids_.size()));
  for (std::size_t i = 0; i < b.solids_.size(); ++i) {
    Collider* c = b.solids_[i];
    // The child index must equal the position in solids_, because colliderOf() looks contacts up
    // that way. Rebuilding everything keeps this true: when child 1 of three goes, the old child 2
    // becomes 1.
    c->childIndex_ = static_cast<int>(i);
    fresh->addChildShape(toBt(c->localPose_), c->shape_.get());
  }
  int flags = b.body_->getCollisionFlags();
  btCollisionShape* shape;
  // With no solids left the body falls back to the placeholder and stops responding to contacts.
  if (b.solids_.empty()) {
    shape = b.placeholder_.get();
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else {
    shape = fresh.get();
    flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  b.body_->setCollisionFlags(flags);
  world_->setShape(b.body_, shape, b.isKinematic ? 0 : std::max(b.mass, 1e-4f));
  b.compound_ = std::move(fresh);  // the old one goes only after the body has let go
  b.applied_.mass = -1;            // mass properties follow the new shape
  applyBodySettings(b);
}

// Compares the public fields with the values last applied and writes only the differences. It runs
// before each step, so game code can simply assign a field.
void PhysicsSystem::applyBodySettings(RigidBody& b) {
  btRigidBody* rb = b.body_;
  RigidBody::Applied& a = b.applied_;
  if (b.isKinematic != a.kinematic) {
    world_->setKinematic(rb, b.isKinematic, std::max(b.mass, 1e-4f));
    // Forgets what was applied so that the settings below are compared afresh. The mass is
    // recorded because the call above already passed it on.
    a = {};
    a.kinematic = b.isKinematic;
    a.mass = b.mass;
  }
  if (b.mass != a.mass && !b.isKinematic) {
    // Bullet treats zero mass as static, so zero or less becomes a tiny positive mass.
    float m = b.mass > 0 ? b.mass : 1e-4f;
    btVector3 inertia(0, 0, 0);
    // Solids give a real inertia. On the placeholder a fixed 0.1 per unit of mass is used, so mass
    // 2 gets 0.2 on each axis.
    if (rb->getCollisionShape()->isCompound() && !b.solids_.empty())
      rb->getCollisionShape()->calculateLocalInertia(m, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.1f * m);
    rb->setMassProps(m, inertia);
    rb->updateInertiaTensor();
    a.mass = b.mass;
  }
  if (b.drag != a.drag || b.angularDrag != a.angularDrag) {
    rb->setDamping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f));
    // The unclamped value is recorded: a drag of 3 is applied as 1 and then left alone, where
    // storing 1 would cause a rewrite every step.
    a.drag = b.drag;
    a.angularDrag = b.angularDrag;
  }
  // A recorded constraints value of -1 forces gravity to be written even when the flag matches.
  // The Bullet flag stops the world from setting its own gravity on the body.
  if (b.useGravity != a.useGravity || a.constraints == -1) {
    if (b.useGravity) {
      rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(world_->bullet().getGravity());
    } else {
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity({0, 0, 0});
    }
    a.useGravity = b.useGravity;
  }
  if (b.constraints != a.constraints) {
    int k = b.constraints;
    // A factor of 0 locks an axis: freezing x and z gives (0, 1, 0).
    rb->setLinearFactor(btVector3(k & freeze::kPositionX ? 0 : 1, k & freeze::kPositionY ? 0 : 1,
                                  k & freeze::kPositionZ ? 0 : 1));
    rb->setAngularFactor(btVector3(k & freeze::kRotationX ? 0 : 1, k & freeze::kRotationY ? 0 : 1,
                                   k & freeze::kRotationZ ? 0 : 1));
    a.constraints = k;
  }
  if (b.friction != a.friction || b.bounciness != a.bounciness) {
    rb->setFriction(b.friction);
    rb->setRestitution(b.bounciness);
    a.friction = b.friction;
    a.bounciness = b.bounciness;
  }
}

// ---- stepping ---------------------------------------------------------------

void PhysicsSystem::pushTransforms() {
  for (RigidBody* b : bodies_) {
    btRigidBody* rb = b->body_;
    applyBodySettings(*b);
    Transform& t = b->transform();
    // A pending target takes precedence over a move by game code.
    if (b->hasTarget_) {
      rb->setWorldTransform(toBt(b->target_));
    } else if (b->movedByGame_) {
      // Moved by game code: the body follows.
      ++poseChecks_;
      btTransform xf(toBt(t.rotation()), toBt(t.position()));
      rb->setWorldTransform(xf);
      // For a kinematic body the old interpolation pose is left in place, since Bullet derives its
      // velocity from the difference between the two.
      if (!b->isKinematic) rb->setInterpolationWorldTransform(xf);
      // A sleeping body would otherwise stay asleep at its new place.
      rb->activate(true);
      b->movedByGame_ = false;
    }
    if (!b->triggers_.empty()) {
      btTransform base = rb->getWorldTransform();
      // Triggers on a body are separate world objects that Bullet does not carry along, so they
      // are placed from the body's pose before the step.
      for (Collider* c : b->triggers_) c->own_->setWorldTransform(base * toBt(c->localPose_));
    }
  }
}

void PhysicsSystem::colliderMoved(Collider& c) {
  // Each collider is listed once however often it moves. Unattached ones get their pose in
  // attach(), and members of a body follow that body.
  if (c.moved_ || !c.attached_ || !c.own_ || c.body_) return;
  c.moved_ = true;
  moved_.push_back(&c);
}

void PhysicsSystem::applyMoves() {
  for (Collider* c : moved_) {
    c->moved_ = false;
    ++poseChecks_;
    // The pose is read now, not when the move was reported, so three moves between syncs cost one
    // update.
    world_->moveStatic(c->own_, worldPoseOf(*c));
  }
  moved_.clear();
}

void PhysicsSystem::pullTransforms() {
  for (RigidBody* b : bodies_) {
    btRigidBody* rb = b->body_;
    Transform& t = b->transform();
    if (b->hasTarget_) {
      // The object lands exactly on the target, which is used up by this one step.
      t.setPositionAndRotation(b->target_.position, b->target_.rotation);
      b->hasTarget_ = false;
    } else if (b->isKinematic || !rb->isActive()) {
      continue;
    } else {
      const btTransform& xf = rb->getWorldTransform();
      t.setPositionAndRotation(fromBt(xf.getOrigin()), fromBt(xf.getRotation()));
    }
    // The body watches its own transform, so the write above may have marked it as moved by the
    // game. Left set, the flag would push the same pose back next step.
    b->movedByGame_ = false;
  }
}

void PhysicsSystem::physicsStep(float stepLength) {
  sync();
  pushTransforms();
  world_->step(stepLength);
  pullTransforms();
}

// ---- triggers ---------------------------------------------------------------

Collider* PhysicsSystem::colliderOf(const btCollisionObject* o, int child) const {
  auto* info = static_cast<const physics::ObjectInfo*>(o->getUserPointer());
  if (!info || !info->owner) return nullptr;
  if (info->body) {
    auto* b = static_cast<RigidBody*>(info->owner);
    // A child of -1, as for the placeholder shape, names no collider.
    if (child < 0 || child >= static_cast<int>(b->solids_.size())) return nullptr;
    return b->solids_[static_cast<std::size_t>(child)];
  }
  return static_cast<Collider*>(info->owner);
}

void PhysicsSystem::afterPhysicsStep() {
  world_->touchingTriggerPairs(touching_);
  now_.clear();
  for (const auto& t : touching_) {
    Collider* a = colliderOf(t.a, t.childA);
    Collider* b = colliderOf(t.b, t.childB);
    if (!a || !b || a == b) continue;
    if (!a->trigger && !b->trigger) continue;
    if (a->body_ && a->body_ == b->body_) continue;
    // Ordering by address makes (a, b) and (b, a) the same pair.
    if (b < a) std::swap(a, b);
    now_.push_back({a, b});
  }
  // Both std::unique and the binary search below rely on this order. Duplicates must go or one
  // contact could be announced twice.
  std::sort(now_.begin(), now_.end(), [](const Pair& x, const Pair& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  now_.erase(std::unique(now_.begin(), now_.end()), now_.end());

  // Both lists are complete before the first callback, because callbacks can change pairs_.
  std::vector<Pair> exits, enters;
  for (const Pair& p : pairs_)
    if (!std::binary_search(now_.begin(), now_.end(), p, [](const Pair& x, const Pair& y) {
          return x.a != y.a ? x.a < y.a : x.b < y.b;
        }))
      exits.push_back(p);
  for (const Pair& p : now_)
    if (!pairs_.count(p)) enters.push_back(p);

  // The set lookup comes first, so a pointer to a destroyed collider is compared but not followed.
  auto live = [this](Collider* c) { return colliders_.count(c) && c->attached_; };
  for (const Pair& p : exits) {
    if (!pairs_.erase(p)) continue;  // already left during an earlier callback
    if (live(p.a) && live(p.b)) send(*p.a, *p.b, false);
    if (live(p.a) && live(p.b)) send(*p.b, *p.a, false);
  }
  for (const Pair& p : enters) {
    if (!live(p.a) || !live(p.b)) continue;
    // Stored before sending, so that a collider disabled inside the callback finds the pair and
    // leaves it. The second side is then not told of an enter that is already over.
    pairs_.insert(p);
    send(*p.a, *p.b, true);
    if (live(p.a) && live(p.b) && pairs_.count(p)) send(*p.b, *p.a, true);
  }
}

void PhysicsSystem::leavePairs(Collider& c, bool callbacks) {
  // Collected first, since erasing while iterating and callbacks that touch pairs_ would both
  // upset the loop.
  std::vector<Pair> gone;
  for (const Pair& p : pairs_)
    if (p.a == &c || p.b == &c) gone.push_back(p);
  for (const Pair& p : gone) {
    if (!pairs_.erase(p)) continue;
    if (!callbacks) continue;
    Collider* other = p.a == &c ? p.b : p.a;
    if (!colliders_.count(other)) continue;
    // The leaving side's own behaviours are being switched off with it; tell
    // those still awake, then the other side.
    send(c, *other, false);
    // The first callback may have removed either side, so both are looked up again.
    if (colliders_.count(other) && colliders_.count(&c)) send(*other, c, false);
  }
}

void PhysicsSystem::send(Collider& self, Collider& other, bool enter) {
  Ref<Collider> selfRef(&self), otherRef(&other);
  auto deliver = [&](Object& o) {
    // Targets are gathered as references before any is called, because a behaviour may add or
    // remove components on this object.
    std::vector<Ref<Behaviour>> targets;
    for (auto& comp : o.components())
      if (Behaviour* b = comp->asBehaviour()) targets.emplace_back(b);
    for (auto& r : targets) {
      Behaviour* b = r.get();
      if (!b || !b->isActiveAndEnabled() || !otherRef) continue;
      if (enter) b->onTriggerEnter(other);
      else b->onTriggerExit(other);
    }
  };
  Object& own = self.object();
  deliver(own);
  if (!selfRef || !otherRef) return;
  // A collider on a child also informs the body's object; when both sit on the same object this
  // would deliver twice.
  if (RigidBody* body = self.body_; body && &body->object() != &own) deliver(body->object());
}

// ---- ray casts --------------------------------------------------------------

bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
  // A cast is the physics world's work, whoever asks: counted as physics.
  const FrameCost was = engine_.countCostIn(FrameCost::Physics);
  sync();
  physics::RayHit h;
  const bool found = world_->raycast(origin, direction, maxDistance, h);
  // The previous cost category is restored before either return. On a miss, hit is left untouched.
  engine_.countCostIn(was);
  if (!found) return false;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  hit.collider = colliderOf(h.object, h.childIndex);
  return true;
}

bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
  PhysicsSystem* s = PhysicsSystem::current();
  return s && s->raycast(origin, direction, hit, maxDistance);
}

}  // namespace sl
