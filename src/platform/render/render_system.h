#pragma once
// The render system takes part in the engine's frame: render() draws every
// enabled camera of the scene by depth, then the overlays (the UI); the
// engine's drawing pass follows (screen fades draw there, on top); present()
// writes a requested screenshot and shows the frame. Headless, frames are
// drawn only when a screenshot is asked for.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/context.h"
#include "platform/render/font.h"
#include "platform/render/model.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"

namespace sl {

class Window;
class MeshRenderer;
class Text3D;
class GroundMarks;

class RenderSystem : public System {
 public:
  // Draws into `context` (a Window or an OffscreenContext); `headless`
  // draws only frames that a screenshot asks for. A null context keeps the
  // system running without drawing (screenshots then fail with a log line).
  RenderSystem(std::unique_ptr<GraphicsContext> context, bool headless);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // An offscreen system for headless runs and tests.
  static std::unique_ptr<RenderSystem> headless(int width = 1280, int height = 720);
  // An offscreen system whose GL context is made when it is first needed
  // (ensureRenderer, a screenshot): a headless run that takes no picture
  // never pays for one.
  static std::unique_ptr<RenderSystem> headlessOnDemand(int width = 1280, int height = 720);
  // Makes the on-demand context now; true when there is a renderer.
  bool ensureRenderer();
  // The system the engine runs with, or nullptr.
  static RenderSystem* current();

  // ---- System --------------------------------------------------------
  void beginFrame() override;  // a window's events (close asks the engine to quit)
  void render() override;
  FrameCost frameCost() const override { return FrameCost::Drawing; }
  void present() override;

  // ---- for the UI and the drawing pass ---------------------------------
  // True while the current frame is being drawn (false for headless frames
  // nobody looks at): drawing calls do nothing when it is false.
  bool drawingThisFrame() const { return drawing_; }
  int width() const;
  int height() const;
  Renderer* renderer() { return renderer_.get(); }
  GraphicsContext* context() { return context_.get(); }
  Window* window();  // nullptr when offscreen
  // Draws a texture over a screen rectangle in pixels from the top-left
  // corner (nullptr: a plain `tint` rectangle). For the drawing pass.
  void drawScreenTexture(const Texture* texture, float x, float y, float w, float h, Color tint = Color::white());
  // A see-through sphere marker at a world position, drawn in the drawing
  // pass into the view of every camera that has its debug view on (and
  // nowhere else). Returns how many views it was drawn into.
  int drawMarkerSphere(Vec3 centre, float radius, Color color);
  // Overlays run after the 3D cameras in render(), lowest order first.
  using Overlay = std::function<void(Renderer&)>;
  int addOverlay(Overlay fn, int order = 0);
  void removeOverlay(int id);

  // ---- screenshots -----------------------------------------------------
  // Writes the next presented frame to `path` (PNG); `done` gets whether it worked.
  void requestScreenshot(const std::string& path, std::function<void(bool)> done = {});
  bool screenshotPending() const { return !shotPath_.empty(); }
  // The last presented frame drawn (empty when none).
  const Image& lastFrame() const { return lastFrame_; }
  // Keep a copy of every drawn frame in lastFrame() (tests).
  void setKeepFrames(bool on) { keepFrames_ = on; }

  // ---- resources -------------------------------------------------------
  // A texture by its picture file under the content root
  // ("textures/name.png"). nullptr, with one log line per name, when missing.
  TexturePtr texture(const std::string& name);
  const FontPtr& font();
  const Environment& lastEnvironment() const { return env_; }
  // The texture filtering the textures get: the quality level's anisotropy,
  // except on a rasteriser that runs on the CPU, where filtering more than
  // one sample costs several times the frame for little a player can see.
  float textureAnisotropy() const;
  // Views drawn in the last frame: a camera whose viewport a later camera
  // clears whole is left out.
  int camerasDrawn() const { return camerasDrawn_; }

  // ---- batching ----------------------------------------------------------
  // Mesh renderers that stand still are merged, per area of the world and
  // per material, into a few large meshes (a level's static geometry costs
  // a handful of draws); repeated moving meshes with one look (pickups) are
  // drawn as instanced copies in one call. A renderer that moves or changes
  // its material after it was merged leaves its batch and is drawn on its
  // own from then on. On by default; off draws every renderer by itself.
  void setBatching(bool on);
  bool batching() const { return batching_; }
  struct BatchStats {
    int groups = 0;          // merged groups (one per area and merge)
    int mergedMeshes = 0;    // their meshes (one per material)
    int mergedRenderers = 0; // renderers drawn inside them
    int instancedDraws = 0;  // instanced draws this frame
    int instancedCopies = 0; // copies they hold
  };
  BatchStats batchStats() const;

 private:
  void applyQuality();
  const Mesh* meshFor(MeshRenderer& r);
  const Mesh* textMeshFor(Text3D& t);
  struct ModelMeshes {
    std::weak_ptr<const ModelData> model;
    std::vector<MeshPtr> meshes;      // one per part
    std::vector<TexturePtr> textures;  // per part; nullptr where the part has no picture
  };
  const ModelMeshes* modelMeshesFor(const ModelPtr& model);
  void addModelItems(MeshRenderer& r, const Mat4& world, std::vector<DrawItem>& items);
  void sweepCaches();
  // The CPU copy of a renderer's shape (a kind, or its own mesh); nullptr for none.
  const MeshData* meshDataFor(MeshRenderer& r);
  // This frame's draw items of the mesh renderers, merging and instancing
  // what can be.
  void gatherMeshItems(std::vector<DrawItem>& items);
  bool mergeable(MeshRenderer& r);
  bool unchangedSinceMerged(MeshRenderer& r) const;
  void mergeRenderers(const std::vector<MeshRenderer*>& renderers);
  void instanceRepeats(std::vector<DrawItem>& items, std::size_t from);
  void dropMergedGroups();

  void startRenderer();

  std::unique_ptr<GraphicsContext> context_;
  std::unique_ptr<Renderer> renderer_;
  Window* window_ = nullptr;
  bool headless_;
  int onDemandWidth_ = 0, onDemandHeight_ = 0;  // > 0: the context is still to be made
  bool onDemandTried_ = false;
  bool drawing_ = false;
  unsigned qualityVersion_ = ~0u;
  float particleDensity_ = 1;
  bool softwareRasterizer_ = false;  // the context draws on the CPU
  Environment env_;
  int camerasDrawn_ = 0;

  struct OverlayEntry { int id; int order; Overlay fn; };
  std::vector<OverlayEntry> overlays_;
  int nextOverlay_ = 1;

  std::string shotPath_;
  std::vector<std::function<void(bool)>> shotDone_;
  Image lastFrame_;
  bool keepFrames_ = false;

  MeshPtr markerMesh_;
  std::map<std::string, MeshPtr> kindMeshes_;
  std::map<std::string, std::shared_ptr<const MeshData>> kindData_;

  bool batching_ = true;
  struct MergedGroup {
    std::vector<MeshPtr> meshes;
    std::vector<Material> materials;  // one per mesh, colours baked into the vertices
    int members = 0;
    int seen = 0;                     // members counted this frame
    bool broken = false;
  };
  std::unordered_map<int, MergedGroup> groups_;
  int nextGroup_ = 1;
  std::vector<std::vector<Mat4>> instanceStore_;
  int instancedDraws_ = 0, instancedCopies_ = 0;
  struct CustomMesh { std::weak_ptr<const MeshData> data; MeshPtr mesh; };
  std::unordered_map<const MeshData*, CustomMesh> customMeshes_;
  std::unordered_map<const ModelData*, ModelMeshes> modelMeshes_;
  struct TextEntry { Ref<Text3D> owner; std::string key; MeshPtr mesh; };
  // The drawn copy of each ground-marks component, updated when its marks change.
  struct MarksEntry { Ref<GroundMarks> owner; unsigned version = ~0u; MeshPtr mesh; Material material; };
  std::unordered_map<const GroundMarks*, MarksEntry> marksMeshes_;
  void addMarksItems(const std::vector<GroundMarks*>& marks, std::vector<DrawItem>& items);
  std::unordered_map<const Text3D*, TextEntry> textMeshes_;
  std::map<std::string, TexturePtr> textures_;
  FontPtr font_;
  bool fontTried_ = false;
  int framesSinceSweep_ = 0;
};

}  // namespace sl
