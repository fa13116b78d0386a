#pragma once
// Enemy waves and deaths: the group that spawns a wave around itself, the
// death events of an enemy and of the player, and a simple enemy that walks
// the navigation mesh towards the player.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/events.h"
#include "platform/core/type_registry.h"

// The death event of an enemy: counts a kill and asks the level for a win.
class EnemyDeadAI : public sl::Behaviour {
 public:
  sl::Event OnDead;

  void onFirstFrame() override;
  void InvokeOnDeadEvent();
  void Death();
  static void describe(sl::TypeBuilder<EnemyDeadAI>& t);
};

// The death event of the player: asks the level for a failure.
class PlayerDead : public sl::Behaviour {
 public:
  static inline sl::Ref<PlayerDead> _instance;  // the last one enabled
  static PlayerDead* Instance() { return _instance.get(); }
  sl::Event OnDead;

  void onEnable() override;
  void onFirstFrame() override;
  void InvokeOnDeadEvent();
  void Death();
  static void describe(sl::TypeBuilder<PlayerDead>& t);
};

class AIGroup : public sl::Behaviour {
 public:
  sl::Event onAiGroupTaskCompletetion;  // raised when the wave is finished
  bool m_EnableSpawning = true;
  bool m_MakeAgentsChildren = true;
  std::vector<sl::TemplateRef> m_Templates;
  int maxObjectsToInstantiate = 20;  // enemies still to spawn
  float m_GroupRadius = 10;
  int m_MaxCountAtATime = 3;         // most alive at once; also the number of spawn points
  float m_SpawnInterval = 30;
  float m_LastUpdateTime = 0;        // no spawn before this game time
  std::vector<sl::Vec3> m_SpawnPoints;
  std::vector<sl::Ref<EnemyDeadAI>> m_AliveAgents;
  sl::Ref<sl::Object> m_Player;      // the player (object of PlayerDead's instance)
  bool instantiateOnFacingPlayerFlag = false;
  float initialWaitTimeToStart = 5;
  float timeToStart = 0;

  // Spawn points are moved onto the navigation mesh within this distance.
  static constexpr float kNavSnapDistance = 10;
  // The player faces the group when it lies within acos(0.6) (about 53 degrees).
  static constexpr float kFacingCos = 0.6f;

  void onFirstFrame() override;
  void onFrame() override;
  void On_AgentDeath(EnemyDeadAI* agent);
  static void describe(sl::TypeBuilder<AIGroup>& t);

 private:
  void spawnOne();
  bool warnedNoPlayer_ = false;
};

// A simple enemy: walks the navigation mesh towards the player; rammed at
// `killSpeed` or faster it dies (raising its death event, or, for an enemy
// without one, counting the kill only), touched slower it wrecks the player
// (raising the player's death event).
class EnemyChaser : public sl::Behaviour {
 public:
  float killSpeed = 8;          // world units per second of the player's body
  float repathInterval = 0.5f;  // seconds between new destinations
  float corpseSeconds = 2;      // a dead enemy is removed after this long
  bool isDead = false;

  void onFrame() override;
  void onTriggerEnter(sl::Collider& other) override;
  void triggerEntered(sl::Object& other);
  static void describe(sl::TypeBuilder<EnemyChaser>& t);

 private:
  float sinceRepath_ = 1e9f;
};
