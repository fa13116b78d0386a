#pragma once
// Marks left on the ground (tyre marks and the like): strips of quads laid
// point by point in world space, that fade out with age and are drawn
// alpha-blended just above the surface they were laid on. Each strip is
// named by a small number (one per wheel, say); lifting a strip ends it, so
// the next mark starts a new one. The oldest segments go first when there
// are more than the quality level allows.
#include <cstddef>
#include <deque>
#include <map>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/mesh.h"

namespace sl {

class GroundMarks : public Component {
 public:
  float width = 0.3f;          // metres across a strip
  float fadeSeconds = 10;      // a segment fades to nothing over this long
  int maxSegments = 800;       // at full particle density; fewer at lower quality levels
  float lift = 0.03f;          // metres above the surface, so marks do not flicker into it
  float spacing = 0.3f;        // metres between two points of a strip
  Color color{0.05f, 0.05f, 0.06f, 0.9f};

  // Lays a point of strip `strip` on a surface at `point` with `normal`;
  // `across` is the strip's sideways direction; `strength` (0..1) how dark
  // it is. Points closer than `spacing` to the strip's last one are skipped.
  void mark(int strip, Vec3 point, Vec3 normal, Vec3 across, float strength = 1);
  // Ends strip `strip` (the next mark starts a new strip).
  void liftStrip(int strip);
  void clearMarks();

  std::size_t segmentCount() const { return segments_.size(); }
  // Ages the marks by dt seconds and drops those that have faded (the render
  // system calls this every frame, drawn or not).
  void age(float dt, float density);
  // The marks as triangles in world space (vertex colours carry the fade).
  void buildMesh(MeshData& out) const;
  // Changes whenever the marks change, so a drawn copy knows when to update.
  unsigned version() const { return version_; }

  static void describe(TypeBuilder<GroundMarks>& t);

 private:
  struct Edge {
    Vec3 left, right;
  };
  struct Segment {
    Edge from, to;
    Vec3 normal;
    float strength = 1;
    float age = 0;
  };
  struct Strip {
    Edge last;
    Vec3 point;
  };
  std::deque<Segment> segments_;
  std::map<int, Strip> strips_;
  float density_ = 1;
  unsigned version_ = 0;
};

}  // namespace sl
