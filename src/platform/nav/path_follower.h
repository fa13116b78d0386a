#pragma once
// Walks a point along a path of corners at a speed, stopping a given path
// distance short of the last corner. Plain state, no engine: the NavAgent
// behaviour drives one per agent.
#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace sl {

class PathFollower {
 public:
  void setPath(std::vector<Vec3> corners);
  void clear();
  bool hasPath() const { return !corners_.empty(); }
  const std::vector<Vec3>& corners() const { return corners_; }
  std::size_t nextCorner() const { return next_; }

  // Path length left from `position` through the remaining corners.
  float remainingDistance(Vec3 position) const;
  // True once the remaining distance is at or below `stoppingDistance`.
  bool arrived(Vec3 position, float stoppingDistance) const;

  // Moves `position` along the path by at most speed × dt, never nearer to
  // the end than `stoppingDistance`. Returns the new position; `heading` (if
  // given) receives the unit direction of the last move, or stays as it was
  // when nothing moved.
  Vec3 advance(Vec3 position, float speed, float stoppingDistance, float dt, Vec3* heading = nullptr);

 private:
  std::vector<Vec3> corners_;
  std::size_t next_ = 0;
};

}  // namespace sl
