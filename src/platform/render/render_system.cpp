#include "platform/render/render_system.h"

#include <algorithm>
#include <filesystem>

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
}

RenderSystem::RenderSystem(std::unique_ptr<GraphicsContext> context, bool headless)
    : context_(std::move(context)), headless_(headless) {
  window_ = dynamic_cast<Window*>(context_.get());
  startRenderer();
  g_current = this;
}

void RenderSystem::startRenderer() {
  if (!context_) return;
  context_->makeCurrent();
  try {
    renderer_ = std::make_unique<Renderer>();
    Log::info(GraphicsContext::describeGl());
  } catch (const std::exception& e) {
    Log::error(std::string("Rendering is off: ") + e.what());
  }
}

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
  if (context_) context_->makeCurrent();
  // GPU objects go first, while their context is alive.
  kindMeshes_.clear();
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

void RenderSystem::applyQuality() {
  QualityLevels& q = QualityLevels::global();
  if (q.version() == qualityVersion_) return;
  qualityVersion_ = q.version();
  const QualityLevel& l = q.level();
  particleDensity_ = l.particleDensity;
  if (renderer_) {
    RenderSettings s;
    s.drawDistance = l.drawDistance;
    s.anisotropy = l.anisotropy;
    s.fog = l.fog;
    renderer_->setSettings(s);
  }
  for (auto& [name, tex] : textures_)
    if (tex) tex->setAnisotropy(l.anisotropy);
  if (Window* w = window_) w->setVsync(l.vsync);
}

TexturePtr RenderSystem::texture(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  TextureOptions opts;
  opts.anisotropy = QualityLevels::global().level().anisotropy;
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

const Mesh* RenderSystem::meshFor(MeshRenderer& r) {
  if (const auto& data = r.meshData()) {
    auto it = customMeshes_.find(data.get());
    if (it == customMeshes_.end() || it->second.data.expired()) {
      CustomMesh cm{data, std::make_shared<Mesh>(*data)};
      it = customMeshes_.insert_or_assign(data.get(), std::move(cm)).first;
    }
    return it->second.mesh.get();
  }
  std::string key = r.meshKey();
  auto it = kindMeshes_.find(key);
  if (it == kindMeshes_.end()) {
    MeshData md = meshes::byKind(r.mesh, r.size);
    if (md.empty()) Log::error("Unknown mesh kind " + r.mesh + " on " + r.object().path());
    it = kindMeshes_.emplace(key, md.empty() ? nullptr : std::make_shared<Mesh>(md)).first;
  }
  return it->second.get();
}

const RenderSystem::ModelMeshes* RenderSystem::modelMeshesFor(const ModelPtr& model) {
  auto it = modelMeshes_.find(model.get());
  if (it == modelMeshes_.end() || it->second.model.expired()) {
    ModelMeshes mm;
    mm.model = model;
    TextureOptions opts;
    opts.anisotropy = QualityLevels::global().level().anisotropy;
    std::map<const Image*, TexturePtr> pictures;  // parts that share a picture share its texture
    for (const ModelPart& part : model->parts) {
      mm.meshes.push_back(std::make_shared<Mesh>(part.mesh));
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

void RenderSystem::addModelItems(MeshRenderer& r, const Mat4& world, std::vector<DrawItem>& items) {
  const ModelPtr& model = r.model.data;
  const ModelMeshes* mm = modelMeshesFor(model);
  const Material& own = r.material();
  r.partMaterials_.resize(model->parts.size());
  for (std::size_t i = 0; i < model->parts.size(); ++i) {
    const ModelMaterial& pm = model->materials[static_cast<std::size_t>(model->parts[i].material)];
    Material& m = r.partMaterials_[i];
    m = own;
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
  std::string key = t.text + '\x1f' + std::to_string(t.fontSize) + '\x1f' + std::to_string(t.characterSize) +
                    '\x1f' + std::to_string(t.anchor);
  auto& e = textMeshes_[&t];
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

void RenderSystem::sweepCaches() {
  if (++framesSinceSweep_ < 120) return;
  framesSinceSweep_ = 0;
  std::erase_if(customMeshes_, [](const auto& kv) { return kv.second.data.expired(); });
  std::erase_if(modelMeshes_, [](const auto& kv) { return kv.second.model.expired(); });
  std::erase_if(textMeshes_, [](const auto& kv) { return !kv.second.owner; });
  std::erase_if(marksMeshes_, [](const auto& kv) { return !kv.second.owner; });
}

void RenderSystem::render() {
  applyQuality();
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
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  // What is drawn is the same for every camera this frame.
  std::vector<DrawItem> items;
  std::vector<Material> textMaterials;
  auto renderers = eng.componentsOf<MeshRenderer>();
  auto texts = eng.componentsOf<Text3D>();
  items.reserve(renderers.size() + texts.size());
  for (MeshRenderer* r : renderers) {
    if (!r->enabled()) continue;
    Material& mat = r->material();
    if (!r->textureResolved_) {
      r->textureResolved_ = true;
      if (!r->texture.empty() && !mat.texture) mat.texture = texture(r->texture);
    }
    const Transform& t = r->transform();
    Mat4 world = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
    if (r->model && !r->meshData()) {
      // A model's size scales it; a shape is built at its size.
      addModelItems(*r, world * Mat4::scaling(r->size), items);
      continue;
    }
    if (const Mesh* m = meshFor(*r)) items.push_back({m, &mat, world});
  }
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
  for (Camera* c : cams) {
    renderer_->renderView(c->view(), env_, items, batches);
    ++camerasDrawn_;
  }

  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
  for (auto& o : std::vector<OverlayEntry>(overlays_)) o.fn(*renderer_);
  sweepCaches();
}

void RenderSystem::present() {
  if (!drawing_) return;
  if (!shotPath_.empty() || keepFrames_) lastFrame_ = context_->readPixels();
  if (!shotPath_.empty()) {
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
    const float d = 2 * radius;
    renderer_->renderView(v, env_, {{markerMesh_.get(), &mat, Mat4::trs(centre, Quat::identity(), {d, d, d})}});
    ++drawn;
  }
  return drawn;
}

int RenderSystem::addOverlay(Overlay fn, int order) {
  int id = nextOverlay_++;
  overlays_.push_back({id, order, std::move(fn)});
  return id;
}

void RenderSystem::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

}  // namespace sl
