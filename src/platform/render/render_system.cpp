/*
 * Draws the scene frame by frame. render() applies changed quality settings, advances particles
 * and ground marks, gathers meshes, text and marks into one list of draw items, has the Renderer
 * draw that list for the cameras and then runs the overlays; present() finishes the frame, saves a
 * requested screenshot and shows the result. Screen quads and marker spheres are accepted only
 * between the two, while drawing_ is set. GPU meshes and textures are cached and must be released
 * before their context. Renderers that stand still are merged into larger meshes, and repeated
 * loose ones are drawn as instances.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "platform/core/content.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/ground_marks.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/particle_effect.h"
#include "platform/render/text3d.h"
#include "platform/render/window.h"

namespace sl {

namespace {
RenderSystem* g_current = nullptr;

// Marks a static mesh whose shape is closed, so the shadow pass may leave
// out its faces turned from the light.
void markIfClosed(Mesh& mesh, const MeshData& data) {
  if (data.closed()) mesh.setClosedIndices(mesh.indexCount());
}
}

// window_ is a second, non-owning view of context_. The cast gives null for an offscreen or
// missing context, and the code that needs a real window tests for that.
RenderSystem::RenderSystem(std::unique_ptr<GraphicsContext> context, bool headless)
    : context_(std::move(context)), headless_(headless) {
  window_ = dynamic_cast<Window*>(context_.get());
  startRenderer();
  g_current = this;
}

// Leaves renderer_ null when there is no context or when building the Renderer throws. The program
// then goes on without drawing, since render() sets drawing_ only with a renderer.
void RenderSystem::startRenderer() {
  if (!context_) return;
  context_->makeCurrent();
  try {
    renderer_ = std::make_unique<Renderer>();
    Log::info(GraphicsContext::describeGl());
    softwareRasterizer_ = isSoftwareRasterizer(GraphicsContext::rendererName());
    if (softwareRasterizer_) Log::info("Software rasteriser: textures are filtered with one sample at every quality level");
  } catch (const std::exception& e) {
    Log::error(std::string("Rendering is off: ") + e.what());
  }
}

// Creates the offscreen context of a headlessOnDemand() system when it is first needed. One
// attempt is made: onDemandTried_ is set before it, so after a failure later calls return false at
// once.
bool RenderSystem::ensureRenderer() {
  if (renderer_) return true;
  if (onDemandWidth_ <= 0 || onDemandTried_) return false;
  onDemandTried_ = true;
  context_ = OffscreenContext::tryCreate(onDemandWidth_, onDemandHeight_);
  startRenderer();
  qualityVersion_ = ~0u;  // the new renderer takes the quality settings
  return renderer_ != nullptr;
}

RenderSystem::~RenderSystem() {
  // OpenGL deletes objects in the current context, so this one is made current before the caches
  // are emptied.
  if (context_) context_->makeCurrent();
  // GPU objects go first, while their context is alive.
  kindMeshes_.clear();
  groups_.clear();
  markerMesh_.reset();
  customMeshes_.clear();
  modelMeshes_.clear();
  textMeshes_.clear();
  marksMeshes_.clear();
  textures_.clear();
  font_.reset();
  renderer_.reset();
  context_.reset();
  if (g_current == this) g_current = nullptr;
}

std::unique_ptr<RenderSystem> RenderSystem::headless(int width, int height) {
  return std::make_unique<RenderSystem>(OffscreenContext::tryCreate(width, height), true);
}

// The constructor gets no context and leaves renderer_ null; the size is kept for
// ensureRenderer(), which requestScreenshot() calls. A run that asks for no picture creates no GL
// context.
std::unique_ptr<RenderSystem> RenderSystem::headlessOnDemand(int width, int height) {
  auto r = std::make_unique<RenderSystem>(nullptr, true);
  r->onDemandWidth_ = width;
  r->onDemandHeight_ = height;
  return r;
}

RenderSystem* RenderSystem::current() { return g_current; }

Window* RenderSystem::window() { return window_; }

int RenderSystem::width() const { return context_ ? context_->width() : onDemandWidth_ > 0 ? onDemandWidth_ : 1280; }
int RenderSystem::height() const { return context_ ? context_->height() : onDemandHeight_ > 0 ? onDemandHeight_ : 720; }

void RenderSystem::beginFrame() {
  if (Window* w = window_) {
    if (!w->pollEvents() && Engine::hasCurrent()) Engine::current().quit();
  }
}

// Does its work only when the version of the global levels differs from the one last applied.
// Textures already loaded are updated here, while later ones take their value from
// textureAnisotropy() as they are made.
void RenderSystem::applyQuality() {
  QualityLevels& q = QualityLevels::global();
  if (q.version() == qualityVersion_) return;
  qualityVersion_ = q.version();
  const QualityLevel& l = q.level();
  particleDensity_ = l.particleDensity;
  if (renderer_) {
    RenderSettings s;
    s.drawDistance = l.drawDistance;
    s.anisotropy = textureAnisotropy();
    s.fog = l.fog;
    s.shadowMapSize = l.shadowMapSize;
    s.shadowDistance = l.shadowDistance;
    s.shadowFilter = l.shadowFilter;
    s.msaaSamples = l.msaaSamples;
    s.ambientOcclusion = l.ambientOcclusion;
    renderer_->setSettings(s);
  }
  const float anisotropy = textureAnisotropy();
  for (auto& [name, tex] : textures_)
    if (tex) tex->setAnisotropy(anisotropy);
  for (auto& [model, mm] : modelMeshes_)
    for (auto& tex : mm.textures)
      if (tex) tex->setAnisotropy(anisotropy);
  if (Window* w = window_) w->setVsync(l.vsync);
}

// On a software rasteriser a level's 8 becomes 1; values below 1 pass unchanged.
float RenderSystem::textureAnisotropy() const {
  const float a = QualityLevels::global().level().anisotropy;
  return softwareRasterizer_ ? std::min(a, 1.0f) : a;
}

TexturePtr RenderSystem::texture(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  TextureOptions opts;
  opts.anisotropy = textureAnisotropy();
  TexturePtr t;
  // Only files under the content root are read.
  const std::string full = contentPicturePath(name);
  if (full.empty()) {
    Log::error("Texture " + name + " is not a file under the content folder");
  } else if (std::filesystem::exists(full)) {
    t = Texture::fromFile(full, opts);
  } else {
    Log::error("Texture " + name + " not found");
  }
  textures_[name] = t;  // a miss is remembered so it is reported once
  return t;
}

const FontPtr& RenderSystem::font() {
  if (!font_ && !fontTried_) {
    fontTried_ = true;
    font_ = Font::defaultFont();
  }
  return font_;
}

// Custom mesh data takes precedence over a named kind. Kinds are cached by meshKey(), so renderers
// with the same key share one GPU mesh; an unknown kind is cached as null and its error is logged
// once per key.
const Mesh* RenderSystem::meshFor(MeshRenderer& r) {
  if (const auto& data = r.meshData()) {
    auto it = customMeshes_.find(data.get());
    // The key is a bare address, which new mesh data may get after the old was freed. The expired
    // weak reference reveals that and forces a rebuild.
    if (it == customMeshes_.end() || it->second.data.expired()) {
      CustomMesh cm{data, std::make_shared<Mesh>(*data)};
    markIfClosed(*cm.mesh, *data);
      it = customMeshes_.insert_or_assign(data.get(), std::move(cm)).first;
    }
    return it->second.mesh.get();
  }
  std::string key = r.meshKey();
  auto it = kindMeshes_.find(key);
  if (it == kindMeshes_.end()) {
    auto md = std::make_shared<MeshData>(meshes::byKind(r.mesh, r.size));
    if (md->empty()) Log::error("Unknown mesh kind " + r.mesh + " on " + r.object().path());
    it = kindMeshes_.emplace(key, md->empty() ? nullptr : std::make_shared<Mesh>(*md)).first;
    if (it->second) markIfClosed(*it->second, *md);
    if (!md->empty()) kindData_[key] = std::move(md);
  }
  return it->second.get();
}

// The meshes and textures run parallel to model->parts: entry i belongs to part i, and a part
// without a picture gets a null texture so the indices stay in step.
const RenderSystem::ModelMeshes* RenderSystem::modelMeshesFor(const ModelPtr& model) {
  auto it = modelMeshes_.find(model.get());
  if (it == modelMeshes_.end() || it->second.model.expired()) {
    ModelMeshes mm;
    mm.model = model;
    TextureOptions opts;
    opts.anisotropy = textureAnisotropy();
    std::map<const Image*, TexturePtr> pictures;  // parts that share a picture share its texture
    for (const ModelPart& part : model->parts) {
      mm.meshes.push_back(std::make_shared<Mesh>(part.mesh));
      markIfClosed(*mm.meshes.back(), part.mesh);
      const auto& pic = model->materials[static_cast<std::size_t>(part.material)].baseColorTexture;
      TexturePtr tex;
      if (pic) {
        auto& slot = pictures[pic.get()];
        if (!slot) slot = Texture::fromImage(*pic, opts);
        tex = slot;
      }
      mm.textures.push_back(std::move(tex));
    }
    it = modelMeshes_.insert_or_assign(model.get(), std::move(mm)).first;
  }
  return &it->second;
}

// Builds one material per part in the renderer's partMaterials_, because the draw items keep
// pointers to them until the frame is drawn. The resize comes before any address is taken, since
// growing the vector later could move the materials.
void RenderSystem::addModelItems(MeshRenderer& r, const Mat4& world, std::vector<DrawItem>& items) {
  const ModelPtr& model = r.model.data;
  const ModelMeshes* mm = modelMeshesFor(model);
  const Material& own = r.material();
  r.partMaterials_.resize(model->parts.size());
  for (std::size_t i = 0; i < model->parts.size(); ++i) {
    const ModelMaterial& pm = model->materials[static_cast<std::size_t>(model->parts[i].material)];
    Material& m = r.partMaterials_[i];
    m = own;
    // Colours multiply: a renderer red of 0.5 on a part red of 0.8 gives 0.4, and a white renderer
    // leaves the part's colour as it is.
    m.color = {own.color.r * pm.baseColor.r, own.color.g * pm.baseColor.g, own.color.b * pm.baseColor.b,
               own.color.a * pm.baseColor.a};
    if (mm->textures[i]) m.texture = mm->textures[i];
    if (pm.blend && m.blend == BlendMode::Opaque) m.blend = BlendMode::Alpha;
    m.doubleSided = own.doubleSided || pm.doubleSided;
    items.push_back({mm->meshes[i].get(), &m, world});
  }
}

const Mesh* RenderSystem::textMeshFor(Text3D& t) {
  const FontPtr& f = font();
  if (!f || t.text.empty()) return nullptr;
  // A change of text, font size, character size or anchor changes the key and rebuilds the mesh.
  // Colour is left out because render() puts it in the material. The \x1f separator keeps digits
  // at the end of the text from running into the font size.
  std::string key = t.text + '\x1f' + std::to_string(t.fontSize) + '\x1f' + std::to_string(t.characterSize) +
                    '\x1f' + std::to_string(t.anchor);
  auto& e = textMeshes_[&t];
  // Entries are found by address, so the owner is compared too: a new Text3D at a freed address
  // must not inherit the old mesh.
  if (e.owner.get() != &t || e.key != key || !e.mesh) {
    MeshData md = buildTextMesh(*f, t.text, t.options());
    e.owner = Ref<Text3D>(&t);
    e.key = key;
    e.mesh = md.empty() ? nullptr : std::make_shared<Mesh>(md);
  }
  return e.mesh.get();
}

void RenderSystem::addMarksItems(const std::vector<GroundMarks*>& marks, std::vector<DrawItem>& items) {
  for (GroundMarks* m : marks) {
    if (!m->enabled() || m->segmentCount() == 0) continue;
    MarksEntry& e = marksMeshes_[m];
    if (e.owner.get() != m) e = MarksEntry{Ref<GroundMarks>(m)};
    // The mesh is built once and then updated in place, and only when version() shows that the
    // marks changed.
    if (e.version != m->version() || !e.mesh) {
      MeshData md;
      m->buildMesh(md);
      if (!e.mesh) e.mesh = std::make_shared<Mesh>(md, true);
      else e.mesh->update(md);
      e.version = m->version();
    }
    e.material.color = m->color;
    e.material.blend = BlendMode::Alpha;
    e.material.doubleSided = true;
    // Marks are in world space.
    items.push_back({e.mesh.get(), &e.material, Mat4::identity()});
  }
}

// Drops entries whose source object is gone, on every 120th call; render() gets here only in
// frames it draws. Until then the lookups themselves check for a source that has expired.
void RenderSystem::sweepCaches() {
  if (++framesSinceSweep_ < 120) return;
  framesSinceSweep_ = 0;
  std::erase_if(customMeshes_, [](const auto& kv) { return kv.second.data.expired(); });
  std::erase_if(modelMeshes_, [](const auto& kv) { return kv.second.model.expired(); });
  std::erase_if(textMeshes_, [](const auto& kv) { return !kv.second.owner; });
  std::erase_if(marksMeshes_, [](const auto& kv) { return !kv.second.owner; });
}

// ---- batching ------------------------------------------------------------

namespace {

// Merged batches cover squares of the world this wide, so each can still be
// left out when it is out of view.
constexpr float kMergeCell = 64;
// Frames a renderer stands still before it is merged.
constexpr int kStillFramesToMerge = 2;
// Copies of one look that are drawn as one instanced call.
constexpr std::size_t kMinInstances = 3;

// Decides whether a merged renderer still matches the look baked into its group, so a Material
// field that affects drawing has to be compared here, or a change to it would not show.
bool sameLook(const Material& a, const Material& b) {
  return a.color == b.color && a.texture == b.texture && a.textureOffset == b.textureOffset &&
         a.textureScale == b.textureScale && a.emission == b.emission && a.lit == b.lit && a.fog == b.fog &&
         a.doubleSided == b.doubleSided && a.castShadows == b.castShadows && a.blend == b.blend;
}

// Draw state a merged mesh keeps apart (colours, tiling and offsets go
// into its vertices).
struct MergeKey {
  const Texture* texture;
  Color emission;
  bool lit, fog, doubleSided, castShadows;
  bool operator<(const MergeKey& o) const {
    return std::tie(texture, emission.r, emission.g, emission.b, emission.a, lit, fog, doubleSided, castShadows) <
           std::tie(o.texture, o.emission.r, o.emission.g, o.emission.b, o.emission.a, o.lit, o.fog, o.doubleSided,
                    o.castShadows);
  }
};

// Appends `src` placed by `world`, with the material's colour multiplied
// into the vertex colours and its tiling and offset into the coordinates.
void appendBaked(MeshData& dst, const MeshData& src, const Mat4& world, const Material& m) {
  const std::size_t first = dst.vertices.size();
  dst.append(src, world);
  for (std::size_t i = first; i < dst.vertices.size(); ++i) {
    Vertex& v = dst.vertices[i];
    v.color = {v.color.r * m.color.r, v.color.g * m.color.g, v.color.b * m.color.b, v.color.a * m.color.a};
    // A coordinate of 0.5 with scale 4 and offset 0.25 becomes 2.25.
    v.uv = {v.uv.x * m.textureScale.x + m.textureOffset.x, v.uv.y * m.textureScale.y + m.textureOffset.y};
  }
}

// The look a set of instanced copies shares, compared as bytes.
struct InstanceKey {
  const Mesh* mesh;
  const Texture* texture;
  float values[12];
  unsigned flags;
  // The bytes include any padding, so instanceKey() clears the whole struct first. Values that are
  // equal but differ in bits, such as 0 and -0, count as different looks and are just not grouped.
  bool operator==(const InstanceKey& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};
struct InstanceKeyHash {
  std::size_t operator()(const InstanceKey& k) const {
    const auto* p = reinterpret_cast<const unsigned char*>(&k);
    std::size_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < sizeof(k); ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
  }
};
InstanceKey instanceKey(const DrawItem& it) {
  InstanceKey k;
  std::memset(&k, 0, sizeof(k));
  const Material& m = *it.material;
  k.mesh = it.mesh;
  k.texture = m.texture.get();
  const float v[12] = {m.color.r,        m.color.g,        m.color.b,        m.color.a,
                       m.emission.r,     m.emission.g,     m.emission.b,     m.emission.a,
                       m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y};
  std::memcpy(k.values, v, sizeof(v));
  k.flags = (m.lit ? 1u : 0u) | (m.fog ? 2u : 0u) | (m.doubleSided ? 4u : 0u) | (m.castShadows ? 8u : 0u);
  return k;
}

// Copies are turned by the shader with their own 3x3, so only unmirrored
// matrices of even scale can be drawn that way.
bool evenlyScaled(const Mat4& w) {
  // The lengths of the transformed unit axes are the scales. With 2, 2 and 2.001 the tolerance is
  // about 0.002 and the matrix passes; 2, 2 and 2.01 fails. A mirrored matrix has a negative
  // determinant and a flattened one has 0, so both are refused.
  const float sx = w.transformDirection({1, 0, 0}).length();
  const float sy = w.transformDirection({0, 1, 0}).length();
  const float sz = w.transformDirection({0, 0, 1}).length();
  const float tol = 1e-3f * std::max({sx, sy, sz});
  return w.determinant3() > 0 && std::abs(sx - sy) <= tol && std::abs(sx - sz) <= tol;
}

}  // namespace

// Turning batching off dissolves the groups at once, and the renderers are drawn as loose ones
// from then on. Turning it on needs no work here, as gatherMeshItems() picks up still renderers by
// itself.
void RenderSystem::setBatching(bool on) {
  if (on == batching_) return;
  batching_ = on;
  if (!on) dropMergedGroups();
}

// The renderers' group ids are reset along with the groups, or they would go on naming groups that
// no longer exist.
void RenderSystem::dropMergedGroups() {
  groups_.clear();
  if (!Engine::hasCurrent()) return;
  for (MeshRenderer* r : Engine::current().componentsOf<MeshRenderer>()) r->draw_.group = -1;
}

RenderSystem::BatchStats RenderSystem::batchStats() const {
  BatchStats b;
  b.groups = static_cast<int>(groups_.size());
  for (const auto& [id, g] : groups_) {
    b.mergedMeshes += static_cast<int>(g.meshes.size());
    b.mergedRenderers += g.members;
  }
  b.instancedDraws = instancedDraws_;
  b.instancedCopies = instancedCopies_;
  return b;
}

const MeshData* RenderSystem::meshDataFor(MeshRenderer& r) {
  if (const auto& data = r.meshData()) return data.get();
  // Called for its side effect: meshFor() fills kindData_ the first time a kind is seen. For an
  // unknown kind it returns null, and so does this method.
  if (!meshFor(r)) return nullptr;
  auto it = kindData_.find(r.meshKey());
  return it == kindData_.end() ? nullptr : it->second.get();
}

// Transparent surfaces stay loose because blending depends on draw order, which a merged mesh
// fixes. One blending part keeps the whole model out, since a renderer is merged with all its
// parts or not at all.
bool RenderSystem::mergeable(MeshRenderer& r) {
  const Material& own = r.material();
  if (own.transparent()) return false;
  if (r.model && !r.meshData()) {
    for (const ModelMaterial& pm : r.model.data->materials)
      if (pm.blend) return false;
    return true;
  }
  return meshDataFor(r) != nullptr;
}

// Compares with the copy that mergeRenderers() left in the DrawState. Movement is not checked
// here; gatherMeshItems() detects it by transform version. Shapes are compared by address, and for
// a named kind both addresses are null, so size and kind tell the difference.
bool RenderSystem::unchangedSinceMerged(MeshRenderer& r) const {
  const MeshRenderer::DrawState& d = r.draw_;
  const void* shape = r.meshData() ? static_cast<const void*>(r.meshData().get())
                                   : static_cast<const void*>(r.model.data.get());
  return sameLook(r.material(), d.look) && shape == d.shape && r.size == d.size && r.mesh == d.kind;
}

void RenderSystem::mergeRenderers(const std::vector<MeshRenderer*>& renderers) {
  // Renderers by area of the world, then their parts by material.
  std::map<std::pair<int, int>, std::vector<MeshRenderer*>> cells;
  for (MeshRenderer* r : renderers) {
    const Vec3 p = r->draw_.world.translationPart();
    // floor keeps the cells equal in size around the origin: x = -10 gives cell -1 and x = 10
    // gives cell 0, where plain truncation would put both in 0. Height plays no part.
    cells[{static_cast<int>(std::floor(p.x / kMergeCell)), static_cast<int>(std::floor(p.z / kMergeCell))}]
        .push_back(r);
  }
  // Each merged mesh holds its closed shapes first, then the open ones.
  struct Part {
    MeshData closed, open;
    Material material;
    bool started = false;
  };
  auto isClosed = [](const Mesh* m) { return m && m->indexCount() > 0 && m->closedIndices() == m->indexCount(); };
  for (auto& [cell, members] : cells) {
    std::map<MergeKey, Part> parts;
    auto add = [&parts](const MeshData& src, bool closed, const Mat4& world, const Material& m) {
      MergeKey key{m.texture.get(), m.emission, m.lit, m.fog, m.doubleSided, m.castShadows};
      Part& slot = parts[key];
      if (!slot.started) {
        slot.started = true;
        slot.material = m;
        // Colour, tiling and offset are already in the vertices, so the shared material gets
        // neutral values; otherwise they would be applied twice.
        slot.material.color = Color::white();
        slot.material.textureScale = {1, 1};
        slot.material.textureOffset = {0, 0};
      }
      appendBaked(closed ? slot.closed : slot.open, src, world, m);
    };
    const int id = nextGroup_++;
    MergedGroup g;
    for (MeshRenderer* r : members) {
      const Material& own = r->material();
      if (r->model && !r->meshData()) {
        const ModelPtr& model = r->model.data;
        const ModelMeshes* mm = modelMeshesFor(model);
        const Mat4 world = r->draw_.world * Mat4::scaling(r->size);
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
          const ModelMaterial& pm = model->materials[static_cast<std::size_t>(model->parts[i].material)];
          Material m = own;
          m.color = {own.color.r * pm.baseColor.r, own.color.g * pm.baseColor.g, own.color.b * pm.baseColor.b,
                     own.color.a * pm.baseColor.a};
          if (mm->textures[i]) m.texture = mm->textures[i];
          m.doubleSided = own.doubleSided || pm.doubleSided;
          add(model->parts[i].mesh, isClosed(mm->meshes[i].get()), world, m);
        }
      } else if (const MeshData* md = meshDataFor(*r)) {
        add(*md, isClosed(meshFor(*r)), r->draw_.world, own);
      }
      MeshRenderer::DrawState& d = r->draw_;
      d.group = id;
      d.look = own;
      d.shape = r->meshData() ? static_cast<const void*>(r->meshData().get())
                              : static_cast<const void*>(r->model.data.get());
      d.size = r->size;
      d.kind = r->mesh;
      ++g.members;
    }
    for (auto& [key, part] : parts) {
      MeshData& all = part.closed;
      // The open shapes follow the closed ones in one buffer, so their indices shift by the closed
      // vertex count: after 24 closed vertices, open index 0 becomes 24. The closed index count is
      // taken before they are added, as it tells the mesh where its closed run ends.
      const std::size_t closedIndices = all.indices.size();
      const auto base = static_cast<std::uint32_t>(all.vertices.size());
      all.vertices.insert(all.vertices.end(), part.open.vertices.begin(), part.open.vertices.end());
      for (std::uint32_t i : part.open.indices) all.indices.push_back(base + i);
      if (all.empty()) continue;
      g.meshes.push_back(std::make_shared<Mesh>(all));
      g.meshes.back()->setClosedIndices(closedIndices);
      g.materials.push_back(part.material);
    }
    g.seen = g.members;
    groups_.emplace(id, std::move(g));
  }
}

// Replaces loose items that share mesh and look with one item holding a list of matrices. With the
// minimum of 3, five equal crates become one item of five copies, while two stay separate. Items
// before from belong to merged groups and are left alone.
void RenderSystem::instanceRepeats(std::vector<DrawItem>& items, std::size_t from) {
  std::unordered_map<InstanceKey, std::vector<std::size_t>, InstanceKeyHash> byLook;
  for (std::size_t i = from; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (!it.material || it.material->transparent() || !evenlyScaled(it.world)) continue;
    byLook[instanceKey(it)].push_back(i);
  }
  std::vector<bool> taken(items.size(), false);
  std::size_t store = 0;
  std::vector<DrawItem> instanced;
  for (auto& [key, list] : byLook) {
    if (list.size() < kMinInstances) continue;
    if (instanceStore_.size() <= store) instanceStore_.emplace_back();
    // The matrices live in instanceStore_ because the items only point at them and are drawn after
    // this function returns. The vectors are reused on later calls to save allocations.
    std::vector<Mat4>& mats = instanceStore_[store++];
    mats.clear();
    for (std::size_t i : list) {
      mats.push_back(items[i].world);
      taken[i] = true;
    }
    DrawItem d;
    d.mesh = items[list.front()].mesh;
    d.material = items[list.front()].material;
    d.instances = mats.data();
    d.instanceCount = static_cast<int>(mats.size());
    instanced.push_back(d);
    ++instancedDraws_;
    instancedCopies_ += d.instanceCount;
  }
  if (instanced.empty()) return;
  std::size_t out = from;
  // Compacts in place: out never passes i, so no item is overwritten before it was read, and the
  // kept items hold their order.
  for (std::size_t i = from; i < items.size(); ++i)
    if (!taken[i]) items[out++] = items[i];
  items.resize(out);
  items.insert(items.end(), instanced.begin(), instanced.end());
}

// Sorts the enabled renderers into those in an intact group, those ready to merge and loose ones.
// Merging happens before the groups' items are added, so a renderer that joins a group is drawn by
// it in the same frame.
void RenderSystem::gatherMeshItems(std::vector<DrawItem>& items) {
  Engine& eng = Engine::current();
  auto renderers = eng.componentsOf<MeshRenderer>();
  instancedDraws_ = instancedCopies_ = 0;
  // seen counts the members found unchanged in this pass. A group of 10 with one member hidden or
  // destroyed reaches only 9, which marks it as stale below.
  for (auto& [id, g] : groups_) g.seen = 0;
  std::vector<MeshRenderer*> loose, toMerge;
  loose.reserve(renderers.size());
  for (MeshRenderer* r : renderers) {
    if (!r->enabled()) continue;
    Material& mat = r->material();
    // The texture name is resolved once per renderer, and a texture already set in the material
    // wins over it.
    if (!r->textureResolved_) {
      r->textureResolved_ = true;
      if (!r->texture.empty() && !mat.texture) mat.texture = texture(r->texture);
    }
    MeshRenderer::DrawState& d = r->draw_;
    const Transform& t = r->transform();
    const unsigned long long v = t.version();
    bool moved = false;
    // The world matrix is rebuilt only when the transform's version changed. The first sight of a
    // renderer is not a move, as known is still false.
    if (!d.known || v != d.version) {
      d.world = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
      moved = d.known;
      d.known = true;
      d.version = v;
      d.stillFrames = 0;
    } else if (d.stillFrames < kStillFramesToMerge) {
      // A renderer first seen in frame 1 has stillFrames 0, then 1 in frame 2 and 2 in frame 3,
      // when it may be merged.
      ++d.stillFrames;
    }
    if (d.group >= 0) {
      auto g = groups_.find(d.group);
      if (g != groups_.end() && !moved && unchangedSinceMerged(*r)) {
        ++g->second.seen;
        continue;
      }
      d.group = -1;
      if (g != groups_.end()) {
        // It moved or changed: its group is merged again without it, and
        // it is drawn by itself from now on.
        g->second.broken = true;
        // Nothing here clears moves again, so an object that moves now and then does not have its
        // group rebuilt over and over.
        d.moves = true;
      }
    }
    if (batching_ && !d.moves && d.stillFrames >= kStillFramesToMerge && mergeable(*r)) toMerge.push_back(r);
    else loose.push_back(r);
  }

  // Groups that lost a member (moved, changed, hidden or destroyed) are
  // merged again from the members still standing.
  std::vector<int> stale;
  for (auto& [id, g] : groups_)
    if (g.broken || g.seen != g.members) stale.push_back(id);
  if (!stale.empty()) {
    for (MeshRenderer* r : renderers) {
      MeshRenderer::DrawState& d = r->draw_;
      if (d.group < 0 || std::find(stale.begin(), stale.end(), d.group) == stale.end()) continue;
      d.group = -1;
      // Disabled members are only detached; they can be merged again once enabled.
      if (r->enabled()) toMerge.push_back(r);
    }
    for (int id : stale) groups_.erase(id);
  }
  if (!toMerge.empty()) mergeRenderers(toMerge);

  for (auto& [id, g] : groups_)
    for (std::size_t i = 0; i < g.meshes.size(); ++i) items.push_back({g.meshes[i].get(), &g.materials[i], Mat4()});

  const std::size_t firstLoose = items.size();
  for (MeshRenderer* r : loose) {
    const Mat4& world = r->draw_.world;
    if (r->model && !r->meshData()) {
      // A model's size scales it; a shape is built at its size.
      addModelItems(*r, world * Mat4::scaling(r->size), items);
      continue;
    }
    if (const Mesh* m = meshFor(*r)) items.push_back({m, &r->material(), world});
  }
  if (batching_) instanceRepeats(items, firstLoose);
}

void RenderSystem::render() {
  applyQuality();
  // A headless system draws only while a screenshot is waiting; otherwise it just advances the
  // particles and marks below.
  drawing_ = renderer_ && (!headless_ || !shotPath_.empty());
  if (!Engine::hasCurrent()) return;
  Engine& eng = Engine::current();

  // Particles move whether or not the frame is drawn.
  std::vector<ParticleEffect*> effects = eng.componentsOf<ParticleEffect>();
  float dt = eng.time().frameDelta;
  for (ParticleEffect* p : effects)
    if (p->enabled()) p->simulate(dt, particleDensity_);
  std::vector<GroundMarks*> marks = eng.componentsOf<GroundMarks>();
  for (GroundMarks* m : marks) m->age(dt, particleDensity_);

  camerasDrawn_ = 0;
  if (!drawing_) return;
  context_->makeCurrent();
  renderer_->beginFrame(*context_);
  renderer_->resetStats();
  env_ = sceneEnvironment();

  std::vector<Camera*> cams;
  for (Camera* c : eng.componentsOf<Camera>())
    if (c->enabled()) cams.push_back(c);
  // A lower depth is drawn first and so lies underneath; the stable sort keeps cameras of equal
  // depth in their listed order.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  // What is drawn is the same for every camera this frame.
  std::vector<DrawItem> items;
  std::vector<Material> textMaterials;
  auto texts = eng.componentsOf<Text3D>();
  gatherMeshItems(items);
  textMaterials.reserve(texts.size());
  for (Text3D* tx : texts) {
    if (!tx->enabled()) continue;
    const Mesh* m = textMeshFor(*tx);
    if (!m) continue;
    Material mat;
    mat.color = tx->color;
    mat.texture = font()->texture();
    mat.lit = false;
    mat.blend = BlendMode::Alpha;
    mat.doubleSided = false;
    textMaterials.push_back(mat);
    const Transform& t = tx->transform();
    // The null material marks a text item for the loop below. Items and textMaterials are filled
    // in the same order, so the first null item takes entry 0, the next entry 1.
    items.push_back({m, nullptr, Mat4::trs(t.position(), t.rotation(), t.lossyScale())});
  }
  addMarksItems(marks, items);
  // Point the text items at their materials now that the vector no longer moves.
  std::size_t ti = 0;
  for (auto& it : items)
    if (!it.material) it.material = &textMaterials[ti++];

  std::vector<BillboardBatch> batches;
  for (ParticleEffect* p : effects) {
    if (!p->enabled() || p->sim().count() == 0) continue;
    BillboardBatch b;
    b.blend = p->sim().settings().blend;
    p->sim().appendBillboards(b.billboards);
    batches.push_back(std::move(b));
  }

  if (cams.empty()) {
    // Nothing looks at the scene: a plain sky-coloured frame.
    glClearColor(env_.skyHorizon.r, env_.skyHorizon.g, env_.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // A camera whose whole viewport a later one clears is not drawn: nothing
  // of its picture would be left (a cut-scene shot over the follow camera).
  std::vector<CameraView> views;
  views.reserve(cams.size());
  for (Camera* c : cams) views.push_back(c->view());
  for (std::size_t i = 0; i < views.size(); ++i) {
    bool hidden = false;
    for (std::size_t j = i + 1; j < views.size() && !hidden; ++j)
      hidden = viewHides(views[j], views[i], renderer_->width(), renderer_->height());
    if (hidden) continue;
    renderer_->renderView(views[i], env_, items, batches);
    ++camerasDrawn_;
  }

  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
  // Runs over a copy, so an overlay may add or remove overlays while it is being called; such
  // changes take effect with the next drawn frame.
  for (auto& o : std::vector<OverlayEntry>(overlays_)) o.fn(*renderer_);
  sweepCaches();
}

void RenderSystem::present() {
  if (!drawing_) return;
  renderer_->resolve(*context_);
  // Read before context_->present(), as after a buffer swap the contents of the back buffer are no
  // longer defined.
  if (!shotPath_.empty() || keepFrames_) lastFrame_ = context_->readPixels();
  if (!shotPath_.empty()) {
    // The path and the callbacks are moved out before the callbacks run, so one of them may
    // request the next screenshot without that request being cleared.
    std::string path = std::move(shotPath_);
    shotPath_.clear();
    bool ok = writePng(lastFrame_, path);
    if (ok) Log::info("Screenshot written " + path);
    auto done = std::move(shotDone_);
    shotDone_.clear();
    for (auto& fn : done)
      if (fn) fn(ok);
  }
  context_->present();
  drawing_ = false;
}

// Only records the request; present() writes the file at the end of the next drawn frame. The path
// kept here is also what makes a headless system draw. Without a renderer the callback gets false
// at once.
void RenderSystem::requestScreenshot(const std::string& path, std::function<void(bool)> done) {
  if (!ensureRenderer()) {
    Log::error("Screenshot not written, there is no rendering: " + path);
    if (done) done(false);
    return;
  }
  shotPath_ = path;
  shotDone_.push_back(std::move(done));
}

void RenderSystem::drawScreenTexture(const Texture* texture, float x, float y, float w, float h, Color tint) {
  if (!drawing_) return;
  renderer_->drawScreenQuad(texture, x, y, w, h, tint);
}

// Draws a second view over the finished picture for each enabled camera with debugView set and
// returns how many were drawn. It reuses env_ from render(), so it does nothing outside a drawn
// frame.
int RenderSystem::drawMarkerSphere(Vec3 centre, float radius, Color color) {
  if (!drawing_ || !Engine::hasCurrent()) return 0;
  int drawn = 0;
  Material mat;
  mat.color = color;
  mat.lit = false;
  mat.fog = false;
  mat.blend = color.a < 1 ? BlendMode::Alpha : BlendMode::Opaque;
  for (Camera* c : Engine::current().componentsOf<Camera>()) {
    if (!c->enabled() || !c->debugView) continue;
    if (!markerMesh_) markerMesh_ = std::make_shared<Mesh>(meshes::sphere(0.5f, 16, 10));
    CameraView v = c->view();
    v.clear = CameraView::Clear::Nothing;
    v.shadows = false;
    // The shared sphere is built with 0.5, so it is scaled by the diameter: a radius of 3 gives a
    // scale of 6, and 0.5 * 6 is 3 again.
    const float d = 2 * radius;
    renderer_->renderView(v, env_, {{markerMesh_.get(), &mat, Mat4::trs(centre, Quat::identity(), {d, d, d})}});
    ++drawn;
  }
  return drawn;
}

// Ids count up and are not handed out again, so removing an overlay twice does not hit another
// one. A higher order runs later and draws on top.
int RenderSystem::addOverlay(Overlay fn, int order) {
  int id = nextOverlay_++;
  overlays_.push_back({id, order, std::move(fn)});
  return id;
}

void RenderSystem::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

}  // namespace sl
