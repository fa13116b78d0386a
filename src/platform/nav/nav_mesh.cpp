/*
 * Builds a tiled navigation mesh with Recast and answers nearest-point and path questions on it
 * with Detour. build checks its input, lays a grid of tiles over the geometry's bounds, runs
 * buildTile for each and adds the results to a new Detour mesh. Only when all of that has worked
 * do the new mesh, query and settings replace the old ones. nearestPoint and findPath share one
 * query object, whose search nodes are scratch memory, so one NavMesh must not be searched from
 * two threads at once, although both methods are const.
 */
#include "platform/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace sl {

namespace {

constexpr int kMaxQueryNodes = 4096;
// Limits both the polygons of a route and its corners; findPath keeps arrays of this size on the
// stack. A route cut off by the limit ends short of the target polygon and is reported as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxTiles = 1 << 14;  // 32-bit polygon refs: tile bits + polygon bits = 22
constexpr unsigned short kWalkFlag = 1;

// The free function is part of the type, so the deleter holds no state. These owners let buildTile
// return early at any stage without freeing anything by hand.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

void freeMesh(dtNavMesh* m) { dtFreeNavMesh(m); }

int bitsFor(int n) {  // smallest b with 2^b >= n
  int b = 0;
  while ((1 << b) < n) ++b;
  return b;
}

// Returns an empty string when the settings are usable, otherwise the reason. The range tests are
// written as negations where NaN has to fail them.
std::string checkSettings(const NavMeshSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and height must be above 0";
  if (!positive(s.agentHeight) || !std::isfinite(s.agentRadius) || s.agentRadius < 0 ||
      !std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0)
    return "agent height must be above 0, radius and climb at least 0";
  if (!(s.agentMaxSlope > 0 && s.agentMaxSlope < 90)) return "agent slope must lie between 0 and 90 degrees";
  if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON) return "vertices per polygon must be 3 to 6";
  if (s.tileSize < 16 || s.tileSize > 1024) return "tile size must be 16 to 1024 cells";
  if (!(s.regionMinSize >= 0) || !(s.regionMergeSize >= 0) || !(s.edgeMaxLength >= 0) ||
      !(s.edgeMaxError >= 0) || !(s.detailSampleDistance >= 0) || !(s.detailSampleMaxError >= 0))
    return "region, edge and detail values must be at least 0";
  return {};
}

// Recast reads the arrays through raw pointers, so a bad index must be caught here. Same result
// convention as checkSettings.
std::string checkGeometry(const NavGeometry& g) {
  if (g.empty()) return "no triangles";
  for (float v : g.vertexData())
    if (!std::isfinite(v)) return "a vertex is not a finite number";
  const int nv = static_cast<int>(g.vertexCount());
  for (int i : g.indices())
    if (i < 0 || i >= nv) return "a triangle index is out of range";
  auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  for (const NavSolidBox& b : g.solids())
    if (!finite(b.center) || !finite(b.halfSize) || !std::isfinite(b.rotation.w)) return "a box is not finite";
  return {};
}

// Closes the ground inside solid boxes: a span whose floor lies inside a box
// (just above the floor, so a box's own top stays open) is no ground. Only
// the cells under each box's outline are visited.
void closeSolids(const NavGeometry& g, rcCompactHeightfield& chf) {
  const float cs = chf.cs, ch = chf.ch;
  for (const NavSolidBox& b : g.solids()) {
    // Takes world offsets into the box's own axes, where the inside test is three plain
    // comparisons.
    const Quat inv = b.rotation.inverse();
    // The box's outline on the ground, as the span of its corners.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    // The bits of k choose the sign on each axis: k = 5 is +x, -y, +z.
    for (int k = 0; k < 8; ++k) {
      Vec3 c = b.center + b.rotation * Vec3{k & 1 ? b.halfSize.x : -b.halfSize.x,
                                            k & 2 ? b.halfSize.y : -b.halfSize.y,
                                            k & 4 ? b.halfSize.z : -b.halfSize.z};
      lo[0] = std::min(lo[0], c.x); hi[0] = std::max(hi[0], c.x);
      lo[1] = std::min(lo[1], c.z); hi[1] = std::max(hi[1], c.z);
    }
    // Cells are counted from the tile's padded corner and clamped to its grid. A box wholly to one
    // side leaves the first index above the last, so the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - chf.bmin[0]) / cs)));
    const int x1 = std::min(chf.width - 1, static_cast<int>(std::floor((hi[0] - chf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo[1] - chf.bmin[2]) / cs)));
    const int z1 = std::min(chf.height - 1, static_cast<int>(std::floor((hi[1] - chf.bmin[2]) / cs)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const rcCompactCell& cell = chf.cells[x + z * chf.width];
        // The spans of one column lie next to each other, `count` of them from `index`.
        for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
          if (chf.areas[i] == RC_NULL_AREA) continue;
          // The middle of the cell, half a cell height above the floor: with ch = 0.2 and y = 10
          // the probe is 2.1 above the tile's bottom.
          Vec3 p{chf.bmin[0] + (x + 0.5f) * cs, chf.bmin[1] + (chf.spans[i].y + 0.5f) * ch,
                 chf.bmin[2] + (z + 0.5f) * cs};
          Vec3 l = inv * (p - b.center);
          if (std::fabs(l.x) < b.halfSize.x && std::fabs(l.y) < b.halfSize.y && std::fabs(l.z) < b.halfSize.z)
            chf.areas[i] = RC_NULL_AREA;
        }
      }
  }
}

// One tile through the Recast pipeline. Returns Detour tile data (owned by
// the caller, freed with dtFree) or nullptr when the tile has no ground.
unsigned char* buildTile(const NavGeometry& g, const NavMeshSettings& s, const float* meshMin,
                         const float* meshMax, int tx, int tz, int* dataSize, std::string& error) {
  // Recast's own logging is off; failures are reported through `error` instead.
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding goes to the strict side: height and radius up, climb down. With the defaults a climb
  // of 0.9 over cells of 0.2 becomes 4 cells, so steps up to 0.8 are taken.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // World units become cells here: 12 over a cell size of 0.5 is 24.
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square and Recast wants its area: 8 becomes 64 cells, 20
  // becomes 400.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  cfg.tileSize = s.tileSize;
  // Each tile also samples a strip of its neighbours. Without it, erosion would treat the tile's
  // edge as the edge of the ground and adjoining tiles would not meet. The defaults give 1 + 3 = 4
  // cells a side, a grid of 136.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // Sampling closer than 0.9 cells is switched off; the default of 6 cells is 3 world units.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

  const float tileWorld = cfg.tileSize * cfg.cs;
  const float pad = cfg.borderSize * cfg.cs;
  // With the defaults a tile is 64 units wide and the border 2, so tile 1 covers 62 to 130 from
  // the mesh's minimum.
  cfg.bmin[0] = meshMin[0] + tx * tileWorld - pad;
  cfg.bmin[1] = meshMin[1];
  cfg.bmin[2] = meshMin[2] + tz * tileWorld - pad;
  cfg.bmax[0] = meshMin[0] + (tx + 1) * tileWorld + pad;
  cfg.bmax[1] = meshMax[1] + s.agentHeight;
  cfg.bmax[2] = meshMin[2] + (tz + 1) * tileWorld + pad;

  // The triangles that reach into this tile (with its border).
  const float* verts = g.vertexData().data();
  const int nv = static_cast<int>(g.vertexCount());
  const std::vector<int>& all = g.indices();
  std::vector<int> tris;
  // Selection compares bounding rectangles on the ground plane. A triangle near a seam goes to
  // several tiles, and the rasteriser clips it to each.
  for (std::size_t t = 0; t + 2 < all.size(); t += 3) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = verts + all[t + k] * 3;
      lo[0] = std::min(lo[0], v[0]); hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]); hi[1] = std::max(hi[1], v[2]);
    }
    if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
    tris.insert(tris.end(), {all[t], all[t + 1], all[t + 2]});
  }
  const int nt = static_cast<int>(tris.size() / 3);
  // Null with `error` left empty means there is no ground here, which build takes as normal; every
  // failure sets `error` as well.
  if (nt == 0) return nullptr;

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return nullptr;
  }
  // Triangles start as not walkable and only those within the slope limit are marked. The steep
  // ones are rasterised all the same, since they have to block.
  std::vector<unsigned char> areas(nt, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
    error = "could not rasterise the triangles";
    return nullptr;
  }
  // This filter can make spans walkable, such as a kerb beside the ground, so it runs before the
  // two that take away ledges and places with too little head room.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "could not build the walkable regions";
    return nullptr;
  }
  // Has to come before the erosion, so that the agent's radius is also kept clear of the ground
  // closed here.
  closeSolids(g, *chf);
  // The steps depend on each other: regions grow from the distance field, which is measured on the
  // eroded area.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "could not build the walkable regions";
    return nullptr;
  }
  // The later stages read only the compact field, so this memory can go before they allocate
  // theirs.
  solid.reset();

  ContourSet cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "could not trace the region outlines";
    return nullptr;
  }
  if (cset->nconts == 0) return nullptr;

  PolyMesh pmesh(rcAllocPolyMesh());
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  if (!pmesh || !dmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "could not build the polygons";
    return nullptr;
  }
  if (pmesh->npolys == 0) return nullptr;
  // Vertex indices are 16 bits wide, and 0xffff is reserved to mean no vertex.
  if (pmesh->nverts >= 0xffff) {
    error = "a tile has too many vertices; use a smaller tile size";
    return nullptr;
  }
  // The query filter accepts a polygon only when it shares a flag with the include mask, so one
  // left at 0 would never be found.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_NULL_AREA ? 0 : kWalkFlag;

  // These pointers are borrowed. dtCreateNavMeshData copies everything into one block, so both
  // meshes may be freed when this function returns.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Agent sizes are in world units here, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tx;
  // Detour calls the second ground axis y; here it is z.
  params.tileY = tz;
  params.tileLayer = 0;
  // The bounds come from the polygon mesh because the border has been taken off them; those in cfg
  // still include it.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, dataSize)) {
    error = "could not pack a tile";
    return nullptr;
  }
  return data;
}

}  // namespace

struct NavMesh::Query {
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtQueryFilter filter;  // every area, every walkable polygon
  Query() {
    // Lets through polygons with at least one flag set.
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
  }
  ~Query() { dtFreeNavMeshQuery(query); }
};

// A unique_ptr with a function pointer as deleter cannot be made without one, so it is given even
// for an empty mesh.
NavMesh::NavMesh() : mesh_(nullptr, freeMesh) {}
// Defined here because Query is a complete type only in this file.
NavMesh::~NavMesh() = default;

void NavMesh::clear() {
  // The query points into the mesh, so it goes first. Settings and the last error stay.
  query_.reset();
  mesh_.reset();
}

bool NavMesh::build(const NavGeometry& geometry, const NavMeshSettings& s) {
  error_.clear();
  // The comma stores the message and then returns false; the same form is used for the failures
  // below.
  if (std::string e = checkSettings(s); !e.empty()) return error_ = "navigation settings: " + e, false;
  if (std::string e = checkGeometry(geometry); !e.empty()) return error_ = "navigation geometry: " + e, false;

  float bmin[3], bmax[3];
  rcCalcBounds(geometry.vertexData().data(), static_cast<int>(geometry.vertexCount()), bmin, bmax);
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
  // Rounded up: 300 cells at a tile size of 128 need 3 tiles. Geometry with no width on an axis
  // still gets one.
  const int tw = std::max(1, (gw + s.tileSize - 1) / s.tileSize);
  const int th = std::max(1, (gh + s.tileSize - 1) / s.tileSize);
  // Multiplied as 64 bits, because two large tile counts could overflow an int.
  if (static_cast<long long>(tw) * th > kMaxTiles)
    return error_ = "navigation geometry: the level needs more than 16384 tiles; raise the cell or tile size", false;

  // Tiles and polygons share 22 bits of a reference; the other 10 are the least Detour accepts for
  // its salt. 12 tiles take 4 bits, which gives 16 tile slots and leaves 18 bits, or 262144
  // polygons a tile.
  const int tileBits = bitsFor(tw * th);
  dtNavMeshParams params{};
  rcVcopy(params.orig, bmin);
  params.tileWidth = s.tileSize * s.cellSize;
  params.tileHeight = s.tileSize * s.cellSize;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);

  // Built in a local, so a failure on the way drops it and leaves the current mesh in use.
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh(dtAllocNavMesh(), freeMesh);
  if (!mesh || dtStatusFailed(mesh->init(&params))) return error_ = "navigation mesh: out of memory", false;

  for (int tz = 0; tz < th; ++tz) {
    for (int tx = 0; tx < tw; ++tx) {
      int size = 0;
      std::string tileError;
      unsigned char* data = buildTile(geometry, s, bmin, bmax, tx, tz, &size, tileError);
      if (!data) {
        if (!tileError.empty()) return error_ = "navigation mesh: " + tileError, false;
        continue;
      }
      const dtMeshHeader* header = reinterpret_cast<const dtMeshHeader*>(data);
      // More polygons than the reference bits can number would make references ambiguous. The mesh
      // does not own the data yet, so it is freed by hand.
      if (header->polyCount > params.maxPolys) {
        dtFree(data);
        return error_ = "navigation mesh: a tile has too many polygons; use a smaller tile size", false;
      }
      // With this flag the mesh frees the data once the tile is in; after a failed add it is still
      // ours.
      if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return error_ = "navigation mesh: could not add a tile", false;
      }
    }
  }

  auto query = std::make_unique<Query>();
  // The query keeps the mesh's address, which stays the same when the owning pointer is moved
  // below.
  if (!query->query || dtStatusFailed(query->query->init(mesh.get(), kMaxQueryNodes)))
    return error_ = "navigation mesh: could not set up queries", false;

  // Query first: this destroys the old query while the mesh it points to is still alive.
  query_ = std::move(query);
  mesh_ = std::move(mesh);
  settings_ = s;
  return true;
}

int NavMesh::tileCount() const {
  if (!mesh_) return 0;
  const dtNavMesh* m = mesh_.get();
  int n = 0;
  // getMaxTiles counts slots, rounded up to a power of two; a slot without a header is empty.
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
  return n;
}

int NavMesh::polygonCount() const {
  if (!mesh_) return 0;
  const dtNavMesh* m = mesh_.get();
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

std::optional<NavHit> NavMesh::nearestPoint(Vec3 point, float maxDistance) const {
  // The negated comparison also turns away a NaN distance; zero is allowed.
  if (!mesh_ || !(maxDistance >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y) ||
      !std::isfinite(point.z))
    return std::nullopt;
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  // The query may report success without finding a polygon: the ref tells.
  if (dtStatusFailed(query_->query->findNearestPoly(center, extents, &query_->filter, &ref, nearest)) || ref == 0)
    return std::nullopt;
  Vec3 p{nearest[0], nearest[1], nearest[2]};
  float d = distance(p, point);
  // A hit 3 away on both x and z fits a box of 4 but is 4.24 away, so it is refused.
  if (d > maxDistance) return std::nullopt;  // inside the search box, outside the sphere
  return NavHit{p, d};
}

// Detour first finds a chain of polygons, then findStraightPath pulls a line tight through it to
// get the corners. The status is set only at the end, so each early return gives None with no
// corners.
NavPath NavMesh::findPath(Vec3 from, Vec3 to, float snapDistance) const {
  NavPath out;
  if (!mesh_ || !(snapDistance > 0)) return out;
  dtNavMeshQuery* q = query_->query;
  const dtQueryFilter* f = &query_->filter;
  const float extents[3] = {snapDistance, snapDistance, snapDistance};
  const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (dtStatusFailed(q->findNearestPoly(a, extents, f, &startRef, start)) || startRef == 0) return out;
  if (dtStatusFailed(q->findNearestPoly(b, extents, f, &endRef, end)) || endRef == 0) return out;

  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  dtStatus st = q->findPath(startRef, endRef, start, end, f, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return out;
  // Comparing the last polygon with the target also catches a route that ran out of room.
  bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  // The straight path should end inside the last polygon of the chain, so the end is moved there.
  if (polys[npolys - 1] != endRef) {
    // Go as near to the end as the last reachable polygon allows.
    float closest[3];
    if (dtStatusSucceed(q->closestPointOnPoly(polys[npolys - 1], end, closest, nullptr))) rcVcopy(end, closest);
  }

  float corners[kMaxPathPolys * 3];
  int ncorners = 0;
  if (dtStatusFailed(q->findStraightPath(start, end, polys, npolys, corners, nullptr, nullptr, &ncorners,
                                         kMaxPathPolys)) ||
      ncorners == 0)
    return out;
  out.corners.reserve(ncorners);
  for (int i = 0; i < ncorners; ++i) out.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  out.status = partial ? NavPath::Status::Partial : NavPath::Status::Complete;
  return out;
}

}  // namespace sl
