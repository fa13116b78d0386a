#pragma once
// The forward renderer: draws a list of (mesh, material, world matrix) seen
// from a camera, with one directional light, ambient light, distance fog
// and a sky gradient; camera-facing billboards for particles; and textured
// quads in screen pixels on top (UI, screen fades).
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/context.h"
#include "platform/render/material.h"
#include "platform/render/mat4.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace sl {

struct CameraView {
  Vec3 position;
  Quat rotation;             // forward is +z
  float fieldOfView = 60;    // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000;
  // What is drawn before the scene: the sky gradient, a plain colour, or
  // nothing (a camera drawn over another keeps its picture, only depth is cleared).
  enum class Clear { Sky, Color, DepthOnly, Nothing } clear = Clear::Sky;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  bool shadows = true;       // false: this view draws no shadows (overlays, markers)
  // Part of the framebuffer, 0..1 from the bottom-left corner.
  float viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;
};

// The pixels of a framebuffer of `width` x `height` that a view draws into.
struct ViewportPixels {
  int x = 0, y = 0, w = 1, h = 1;
};
ViewportPixels viewportPixels(const CameraView& view, int width, int height);
// Whether `over`, drawn after `under`, leaves nothing of its picture: it
// clears (to its sky or a colour) every pixel of `under`'s viewport.
bool viewHides(const CameraView& over, const CameraView& under, int width, int height);

// The light, sky and fog of what is drawn (a scene's Light and SkyAndFog).
struct Environment {
  Vec3 lightDirection = Vec3{-0.35f, -1.0f, 0.45f}.normalized();  // where the light travels
  Color lightColor{1.0f, 0.96f, 0.88f, 1};
  bool shadows = true;          // the light casts shadows (when the quality level draws them)
  float shadowStrength = 0.72f; // share of the direct light a shadow takes away, 0..1
  Color ambient{0.42f, 0.45f, 0.52f, 1};        // light from the sky, on surfaces facing up
  Color groundAmbient{0.30f, 0.29f, 0.27f, 1};  // light bounced off the ground, on surfaces facing down
  bool fog = true;
  Color fogColor{0.78f, 0.86f, 0.95f, 1};
  float fogStart = 120;
  float fogEnd = 600;
  Color skyTop{0.16f, 0.40f, 0.85f, 1};
  Color skyHorizon{0.78f, 0.86f, 0.95f, 1};
  Color skyBelow{0.55f, 0.60f, 0.62f, 1};
  // The sun's disc in the sky, against the light's direction.
  Color sunColor{1.0f, 0.94f, 0.78f, 1};
  float sunSize = 2.2f;         // radius of the disc in degrees; 0 hides it
  // A layer of clouds drifting with the wind.
  float cloudCover = 0.45f;     // 0 clear sky .. 1 overcast
  Color cloudColor{1, 1, 1, 1};
  float cloudHeight = 700;      // metres above the camera
  float cloudScale = 1;         // size of the cloud shapes (2: twice as large)
  Vec2 wind{8, 3};              // drift of the clouds in metres per second (x, z)
  float time = 0;               // seconds, for the drift (set by the render system)
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 world;
  // Copies of the mesh drawn in one call, each at its own world matrix
  // (`world` is then unused). Opaque materials only; copies are placed by
  // rotation and uniform scale.
  const Mat4* instances = nullptr;
  int instanceCount = 0;
};

struct Billboard {
  Vec3 position;
  float size = 1;
  float rotation = 0;  // degrees about the view direction
  Color color = Color::white();
  // A streak: the dot drawn stretched over this world-space length along
  // this direction (centred on `position`), `size` wide. Zero: a round dot.
  Vec3 stretch{};
};

struct BillboardBatch {
  const Texture* texture = nullptr;  // nullptr: the built-in soft dot
  BlendMode blend = BlendMode::Alpha;
  std::vector<Billboard> billboards;
};

struct RenderStats {
  int drawCalls = 0;
  int culled = 0;            // items and copies left out of the views
  long long triangles = 0;
  int shadowDrawCalls = 0;  // besides drawCalls: into the shadow map
  long long shadowTriangles = 0;
  int shadowCulled = 0;     // casters left out of the shadow map
};

// Render settings that the quality levels change.
struct RenderSettings {
  float drawDistance = 1000;  // far plane and fog end never go past this
  float anisotropy = 4;
  bool fog = true;
  int shadowMapSize = 2048;   // texels on a side of the sun's shadow map; 0: no shadows
  float shadowDistance = 90;  // metres from the camera that shadows reach
  int shadowFilter = 1;       // soft edges: 0 one filtered tap, 1 a 3x3 kernel, 2 a 5x5 kernel
  int msaaSamples = 0;        // samples per pixel of the 3D picture; 0: no multisampling
  // Darkening of creases, corners and contacts, found from the depth of the
  // drawn scene: 0 off, up to 1 (the share of light the most hidden spot loses).
  float ambientOcclusion = 0;
  float occlusionRadius = 0.9f;     // metres around a point that can hide it
  float occlusionDistance = 80;     // metres from the camera that it reaches
};

class Renderer {
 public:
  // Needs a current GL 3.3 context; throws std::runtime_error when the
  // built-in shaders do not build.
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Binds the framebuffer of this frame (the context's, or one of its own of
  // the context's size when the settings ask for samples or ambient
  // occlusion, which reads the frame's depth) and takes its size.
  void beginFrame(GraphicsContext& context);
  // Writes a frame drawn into the renderer's own framebuffer into the
  // context's and binds that (before reading pixels or presenting).
  void resolve(GraphicsContext& context);
  // Samples per pixel of the frame being drawn (0: not multisampled).
  int frameSamples() const { return frameSamples_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws the items seen from `camera`. Items with a transparent material
  // are drawn after the opaque ones, farthest first.
  void renderView(const CameraView& camera, const Environment& env, const std::vector<DrawItem>& items,
                  const std::vector<BillboardBatch>& billboards = {});

  // Screen-space drawing in pixels, (0, 0) at the top-left corner; blends
  // over what is there. `texture` nullptr draws plain `tint`.
  void drawScreenQuad(const Texture* texture, float x, float y, float w, float h, Color tint = Color::white(),
                      Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
  // A batch of screen-space triangles (positions in pixels in x, y).
  void drawScreenMesh(const MeshData& mesh, const Texture* texture);

  const RenderStats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }
  void setSettings(const RenderSettings& s) { settings_ = s; }
  const RenderSettings& settings() const { return settings_; }
  // Side of the shadow map of the last view drawn with shadows (0: none).
  int shadowMapSize() const { return shadowSize_; }
  // The sun's view of the last shadowed view: world to shadow-map
  // coordinates 0..1 (x, y) and depth 0..1 (z).
  const Mat4& shadowMatrix() const { return shadowMatrix_; }

  // Matrices of the last renderView (for picking and screen-to-world).
  const Mat4& viewMatrix() const { return view_; }
  const Mat4& projectionMatrix() const { return proj_; }
  const Texture& whiteTexture() const { return *white_; }
  const Texture& softDotTexture() const { return *softDot_; }
  // The 2D shader: uniforms uProj (mat4), uTex (sampler), uTint (vec4);
  // vertex layout of Mesh. For UI code that draws its own meshes.
  const Shader& screenShader() const { return *screenShader_; }

 private:
  void drawSky(const Mat4& viewProj, const CameraView& cam, const Environment& env);
  void drawItem(const DrawItem& item);
  // The visible copies of an instanced item into the instance buffer; their
  // count. Copies left out are added to `culled`.
  int uploadInstances(const DrawItem& item, const struct Frustum& frustum, int& culled);
  void setBlend(BlendMode mode);
  // Draws the opaque casters into the shadow map from the sun, fitted to
  // the part of the camera's view that shadows reach. False when this view
  // draws no shadows.
  bool renderShadowMap(const CameraView& cam, float aspect, const Environment& env,
                       const std::vector<DrawItem>& items);
  // Culling of the faces turned from the sun, for a closed shape.
  void setShadowCulling(bool cull, bool mirrored);
  void ensureShadowTarget(int size);
  void releaseShadowTarget();
  void ensureFrameTarget(int width, int height, int samples);
  void releaseFrameTarget();
  // Multiplies the opaque picture of the view in (x, y, w, h) by its
  // ambient occlusion; reads a copy of the frame's depth.
  void drawAmbientOcclusion(int x, int y, int w, int h);
  void releaseOcclusionTarget();

  std::unique_ptr<Shader> litShader_, skyShader_, screenShader_, shadowShader_, aoShader_, aoApplyShader_;
  std::unique_ptr<Mesh> screenMesh_, billboardMesh_;
  unsigned skyVao_ = 0;
  std::shared_ptr<Texture> white_, softDot_, clouds_;
  int width_ = 1, height_ = 1;
  Mat4 view_, proj_;
  RenderStats stats_;
  RenderSettings settings_;
  // Locations of the lit program's per-draw uniforms.
  struct LitUniforms {
    int model, normalMat, color, emission, texOffset, texScale, lit, fog, instanced;
  } lit_{};
  unsigned instanceVbo_ = 0;
  std::vector<Mat4> instanceScratch_;
  // The items of the view being drawn that are in its frustum, with their
  // squared distances from the camera (for drawing glass farthest first).
  struct InView {
    const DrawItem* item;
    float dist;
  };
  std::vector<InView> inView_;
  std::vector<const DrawItem*> shadowOpen_;  // casters with open shapes, for the shadow pass's second round
  // The sun's shadow map.
  unsigned shadowFbo_ = 0, shadowTex_ = 0, shadowDummy_ = 0;
  int shadowSize_ = 0, shadowAllocated_ = 0;
  Mat4 shadowMatrix_;
  float shadowTexelWorld_ = 0;  // metres a shadow-map texel covers
  // The renderer's own frame (multisampled, or read back for occlusion).
  unsigned frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
  int frameW_ = 0, frameH_ = 0, frameAllocSamples_ = 0, frameSamples_ = 0, maxSamples_ = 0;
  bool ownFrame_ = false;  // this frame is drawn into frameFbo_
  bool frameFailed_ = false;  // the driver refused an own frame at the last size asked
  // The copy of the frame's depth that the occlusion pass reads, and the
  // occlusion term it writes.
  unsigned aoFbo_ = 0, aoDepth_ = 0, aoTermFbo_ = 0, aoTerm_ = 0;
  int aoW_ = 0, aoH_ = 0;
};

}  // namespace sl
