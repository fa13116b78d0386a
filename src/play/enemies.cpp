/*
 * Spawns enemy waves, steers chasing enemies and turns ramming or touching into death events. A
 * group spawns copies of its templates one at a time and listens to the OnDead event of those that
 * carry EnemyDeadAI, so a kill runs from EnemyChaser's trigger through InvokeOnDeadEvent to both
 * Death and On_AgentDeath. Kills are added to GameStateHandler's enemiesKilled, and the current
 * level controller is asked about winning or told of the player's death. PlayerDead's instance is
 * the one player that groups and chasers look for.
 */
#include "play/enemies.h"

#include <algorithm>

#include "platform/core/log.h"
#include "play/level_controller.h"
#include "play/registries.h"
#include "play/platform_port.h"
#include "play/vehicle_probes.h"

using play::platform;
using sl::Object;
using sl::Vec3;

namespace {
// Null when the scene has no container, so callers test the result before use.
LevelController* levelController() {
  SceneObjectsContainer* so = SceneObjectsContainer::Instance();
  return so ? so->currentLevelController_Script() : nullptr;
}
}  // namespace

// ---- EnemyDeadAI --------------------------------------------------------------

void EnemyDeadAI::onFirstFrame() {
  // The listener holds a Ref and tests it, because the event could be raised when this component
  // is already gone.
  sl::Ref<EnemyDeadAI> self(this);
  OnDead.addListener([self] {
    if (self) self->Death();
  });
}

void EnemyDeadAI::InvokeOnDeadEvent() { OnDead.invoke(); }

void EnemyDeadAI::Death() {
  // The kill is counted before the win check, so a level that wins on the last kill sees the new
  // total.
  if (GameStateHandler* state = GameStateHandler::Instance()) state->enemiesKilled += 1;
  if (LevelController* lc = levelController())
    if (lc->CheckIfLevelWin()) lc->LevelWin();
}

void EnemyDeadAI::describe(sl::TypeBuilder<EnemyDeadAI>& t) {
  t.field("OnDead", &EnemyDeadAI::OnDead)
      .op("InvokeOnDeadEvent", &EnemyDeadAI::InvokeOnDeadEvent)
      .op("Death", &EnemyDeadAI::Death);
}

// ---- PlayerDead ---------------------------------------------------------------

void PlayerDead::onEnable() { _instance.reset(this); }

void PlayerDead::onFirstFrame() {
  sl::Ref<PlayerDead> self(this);
  OnDead.addListener([self] {
    if (self) self->Death();
  });
}

void PlayerDead::InvokeOnDeadEvent() { OnDead.invoke(); }

void PlayerDead::Death() {
  if (LevelController* lc = levelController()) lc->PlayerDeathCallBack();
}

void PlayerDead::describe(sl::TypeBuilder<PlayerDead>& t) {
  t.field("OnDead", &PlayerDead::OnDead)
      .op("InvokeOnDeadEvent", &PlayerDead::InvokeOnDeadEvent)
      .op("Death", &PlayerDead::Death);
}

// ---- AIGroup ------------------------------------------------------------------

void AIGroup::onFirstFrame() {
  sl::Random& rng = sl::engine().random();
  // Spawn points are fixed once, around where the group stands on its first frame; moving the
  // group later does not move them.
  const Vec3 centre = transform().position();
  for (int i = 0; i < m_MaxCountAtATime; ++i) {
    const float x = rng.insideUnitCircle().x;
    const float z = rng.insideUnitCircle().y;
    const Vec3 p = centre + Vec3{x, 0, z} * m_GroupRadius;
    // When no mesh point lies within kNavSnapDistance the raw point is kept, so the list still
    // gets m_MaxCountAtATime entries.
    m_SpawnPoints.push_back(platform().navNearestPoint(p, kNavSnapDistance).value_or(p));
  }
  PlayerDead* player = PlayerDead::Instance();
  // Looked up only here, so the player must be enabled by the group's first frame for the facing
  // check to work.
  m_Player.reset(player ? &player->object() : nullptr);
}

void AIGroup::onFrame() {
  sl::Time& time = sl::gameTime();
  // Until timeToStart reaches initialWaitTimeToStart nothing below runs; with the default that is
  // 5 seconds of summed frame time.
  timeToStart += time.frameDelta;
  if (timeToStart < initialWaitTimeToStart) return;
  if (!m_EnableSpawning || !(time.gameTime > m_LastUpdateTime) ||
      static_cast<int>(m_AliveAgents.size()) >= m_MaxCountAtATime)
    return;
  // With the flag off, enemies appear only while the player looks away from the group; with it on,
  // facing does not matter and no player is needed.
  if (!instantiateOnFacingPlayerFlag) {
    if (!m_Player) {
      // Whether the player looks this way cannot be told without a player.
      if (!warnedNoPlayer_) sl::Log::error("AIGroup has no player to check facing against");
      warnedNoPlayer_ = true;
      return;
    }
    const sl::Transform& player = m_Player->transform();
    const Vec3 v = transform().position() - player.position();
    // Comparing with the length of v avoids normalising it. For a group 10 units away the limit is
    // 6: a dot product of 8 means the player faces it and nothing spawns, while 3 lets the spawn
    // go on. At distance zero both sides are 0, which counts as facing.
    if (sl::dot(player.forward(), v) >= kFacingCos * v.length()) return;
  }
  if (maxObjectsToInstantiate > 0) spawnOne();
}

void AIGroup::spawnOne() {
  sl::Random& rng = sl::engine().random();
  // Set before the early return, so empty lists are also tried again only after the interval. At
  // game time 12 with an interval of 30 the next attempt comes after 42.
  m_LastUpdateTime = static_cast<float>(sl::gameTime().gameTime) + m_SpawnInterval;
  if (m_SpawnPoints.empty() || m_Templates.empty()) return;
  const Vec3 at = m_SpawnPoints[rng.range(0, static_cast<int>(m_SpawnPoints.size()))];
  const sl::TemplateRef& tpl = m_Templates[rng.range(0, static_cast<int>(m_Templates.size()))];
  const float yaw = rng.range(-360.0f, 360.0f);
  Object* copy = sl::engine().instantiate(tpl, at, sl::Quat::euler(0, yaw, 0));
  // Counts attempts: a copy that could not be made still uses up one of the wave.
  maxObjectsToInstantiate -= 1;
  if (!copy) return;
  if (m_MakeAgentsChildren) copy->setParent(&object(), true);
  if (EnemyDeadAI* agent = copy->getComponent<EnemyDeadAI>()) {
    m_AliveAgents.emplace_back(agent);
    sl::Ref<AIGroup> self(this);
    sl::Ref<EnemyDeadAI> who(agent);
    // Both Refs are tested because either the group or the agent may be gone when the event is
    // raised.
    agent->OnDead.addListener([self, who] {
      if (self && who) self->On_AgentDeath(who.get());
    });
  }
}

void AIGroup::On_AgentDeath(EnemyDeadAI* agent) {
  auto it = std::find_if(m_AliveAgents.begin(), m_AliveAgents.end(),
                         [agent](const sl::Ref<EnemyDeadAI>& r) { return r.get() == agent; });
  // An agent that is not (or no longer) tracked cannot finish the wave again.
  if (it == m_AliveAgents.end()) return;
  m_AliveAgents.erase(it);
  // The wave ends only when nothing is left to spawn and no tracked agent is alive; killing the
  // last living enemy while 5 are still to come does not end it.
  if (maxObjectsToInstantiate == 0 && m_AliveAgents.empty()) {
    sl::Log::error("Wave Finished");
    onAiGroupTaskCompletetion.invoke();
  }
}

void AIGroup::describe(sl::TypeBuilder<AIGroup>& t) {
  using G = AIGroup;
  // The spawn points, living agents and player are left out, as the group fills them itself while
  // running.
  t.field("onAiGroupTaskCompletetion", &G::onAiGroupTaskCompletetion)
      .field("m_EnableSpawning", &G::m_EnableSpawning)
      .field("m_MakeAgentsChildren", &G::m_MakeAgentsChildren)
      .field("m_Templates", &G::m_Templates)
      .field("maxObjectsToInstantiate", &G::maxObjectsToInstantiate)
      .field("m_GroupRadius", &G::m_GroupRadius)
      .field("m_MaxCountAtATime", &G::m_MaxCountAtATime)
      .field("m_SpawnInterval", &G::m_SpawnInterval)
      .field("m_LastUpdateTime", &G::m_LastUpdateTime)
      .field("instantiateOnFacingPlayerFlag", &G::instantiateOnFacingPlayerFlag)
      .field("initialWaitTimeToStart", &G::initialWaitTimeToStart)
      .field("timeToStart", &G::timeToStart);
}

// ---- EnemyChaser ----------------------------------------------------------------

void EnemyChaser::onFrame() {
  if (isDead) return;
  // sinceRepath_ starts at a huge value, so the first frame already sets a destination; after that
  // the timer spaces the requests.
  sinceRepath_ += sl::gameTime().frameDelta;
  if (sinceRepath_ < repathInterval) return;
  sinceRepath_ = 0;
  if (PlayerDead* player = PlayerDead::Instance())
    platform().setNavDestination(object(), player->transform().position());
}

void EnemyChaser::onTriggerEnter(sl::Collider& other) {
  if (Object* o = platform().colliderObject(other)) triggerEntered(*o);
}

void EnemyChaser::triggerEntered(Object& other) {
  if (isDead) return;
  Object* player = play::playerOf(&other);
  if (!player) return;
  sl::Component* body = nullptr;
  // The collider touched may sit on a child of the vehicle, so the search climbs the parents to
  // the nearest rigid body. Without one the speed counts as 0.
  for (Object* o = &other; o && !body; o = o->parent()) body = platform().rigidBodyOf(*o);
  const float speed = body ? platform().bodySpeed(*body) : 0;
  if (speed >= killSpeed) {
    // Set before the event is raised, so further touches during the corpse's last seconds neither
    // kill it twice nor wreck the player. With killSpeed 8, a speed of 8 kills the enemy and 7.9
    // wrecks the player.
    isDead = true;
    platform().stopNavAgent(object());
    if (EnemyDeadAI* death = object().getComponent<EnemyDeadAI>()) {
      death->InvokeOnDeadEvent();
    } else if (GameStateHandler* state = GameStateHandler::Instance()) {
      // An enemy without a death event of its own (a minion of an early
      // wave) still counts as a kill, but asks for no win.
      state->enemiesKilled += 1;
    }
    sl::engine().destroy(&object(), corpseSeconds);
  } else if (PlayerDead* victim = PlayerDead::Instance()) {
    victim->InvokeOnDeadEvent();
  }
}

void EnemyChaser::describe(sl::TypeBuilder<EnemyChaser>& t) {
  t.field("killSpeed", &EnemyChaser::killSpeed)
      .field("repathInterval", &EnemyChaser::repathInterval)
      .field("corpseSeconds", &EnemyChaser::corpseSeconds)
      .field("isDead", &EnemyChaser::isDead);
}
