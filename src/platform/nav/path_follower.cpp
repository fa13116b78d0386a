/*
 * Tracks the next corner of a path while the caller keeps the position and passes it to each call;
 * advance() alone moves the index forward.
 */
#include "platform/nav/path_follower.h"

#include <algorithm>

namespace sl {

void PathFollower::setPath(std::vector<Vec3> corners) {
  corners_ = std::move(corners);
  next_ = 0;
}

void PathFollower::clear() {
  corners_.clear();
  next_ = 0;
}

float PathFollower::remainingDistance(Vec3 position) const {
  // Past the last corner the straight distance to it counts, so a point moved away afterwards no
  // longer counts as arrived.
  if (next_ >= corners_.size()) return corners_.empty() ? 0.0f : distance(position, corners_.back());
  float d = distance(position, corners_[next_]);
  for (std::size_t i = next_ + 1; i < corners_.size(); ++i) d += distance(corners_[i - 1], corners_[i]);
  return d;
}

bool PathFollower::arrived(Vec3 position, float stoppingDistance) const {
  return hasPath() && remainingDistance(position) <= std::max(stoppingDistance, 1e-4f);
}

Vec3 PathFollower::advance(Vec3 position, float speed, float stoppingDistance, float dt, Vec3* heading) {
  if (corners_.empty() || !(speed > 0) || !(dt > 0)) return position;
  // Speed 4 and dt 0.5 allow 2, but with 3 left and a stopping distance of 2 the budget is 1.
  // Inside the stopping distance it is negative and nothing moves.
  float budget = std::min(speed * dt, remainingDistance(position) - std::max(stoppingDistance, 0.0f));
  while (budget > 0 && next_ < corners_.size()) {
    Vec3 to = corners_[next_] - position;
    float d = to.length();
    if (d <= budget) {
      // A corner practically at the position gives no usable direction, so the heading stays.
      if (d > 1e-6f && heading) *heading = to / d;
      position = corners_[next_];
      budget -= d;
      ++next_;
      continue;
    }
    Vec3 dir = to / d;
    if (heading) *heading = dir;
    position += dir * budget;
    budget = 0;
  }
  return position;
}

}  // namespace sl
