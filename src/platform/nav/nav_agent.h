#pragma once
// Walks its object over the level's navigation mesh to a destination: finds
// a path, moves the transform along it at `speed` each frame, turns to face
// where it goes, and stops `stoppingDistance` short of the end. For simple
// enemies; it does not avoid other agents.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"
#include "platform/nav/path_follower.h"

namespace sl {

class NavMesh;

class NavAgent : public Behaviour {
 public:
  float speed = 3.5f;              // world units per second
  float stoppingDistance = 0.0f;   // stop this far (along the path) from the destination
  float turnSpeed = 360.0f;        // degrees per second; 0 keeps the rotation
  float repathDistance = 0.5f;     // a new destination this close to the old keeps the path
  bool paused = false;          // paused: keeps its path, does not move

  // Plans a path to `target` (moved to the mesh). False when there is no
  // mesh near the agent or the target; the agent then stays where it is.
  // A partial path (target cut off) is walked as far as it goes.
  bool setDestination(Vec3 target);
  void resetPath();
  bool hasPath() const { return follower_.hasPath(); }
  bool pathPartial() const { return partial_; }
  Vec3 destination() const { return destination_; }
  float remainingDistance() const;
  // True when it has a path and has come within the stopping distance.
  bool arrived() const;

  // The mesh queried (the level's by default; tests may give their own).
  void useMesh(const NavMesh* mesh) { mesh_ = mesh; }

  void onFrame() override;

  void Stop() { paused = true; }
  void Resume() { paused = false; }
  void ResetPath() { resetPath(); }
  static void describe(TypeBuilder<NavAgent>& t);

 private:
  const NavMesh& mesh() const;
  PathFollower follower_;
  Vec3 destination_{};
  bool partial_ = false;
  const NavMesh* mesh_ = nullptr;
};

void registerNavTypes();

}  // namespace sl
