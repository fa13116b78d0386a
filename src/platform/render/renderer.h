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
  // Part of the framebuffer, 0..1 from the bottom-left corner.
  float viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;
};

struct Environment {
  Vec3 lightDirection = Vec3{-0.35f, -1.0f, 0.45f}.normalized();  // where the light travels
  Color lightColor{1.0f, 0.96f, 0.88f, 1};
  Color ambient{0.42f, 0.45f, 0.52f, 1};
  bool fog = true;
  Color fogColor{0.78f, 0.86f, 0.95f, 1};
  float fogStart = 120;
  float fogEnd = 600;
  Color skyTop{0.16f, 0.40f, 0.85f, 1};
  Color skyHorizon{0.78f, 0.86f, 0.95f, 1};
  Color skyBelow{0.55f, 0.60f, 0.62f, 1};
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 world;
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
  int culled = 0;
  long long triangles = 0;
};

// Render settings that the quality levels change.
struct RenderSettings {
  float drawDistance = 1000;  // far plane and fog end never go past this
  float anisotropy = 4;
  bool fog = true;
};

class Renderer {
 public:
  // Needs a current GL 3.3 context; throws std::runtime_error when the
  // built-in shaders do not build.
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Binds the context's framebuffer and takes its size for this frame.
  void beginFrame(GraphicsContext& context);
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
  void drawItem(const DrawItem& item, const Mat4& viewProj);
  void setBlend(BlendMode mode);

  std::unique_ptr<Shader> litShader_, skyShader_, screenShader_;
  std::unique_ptr<Mesh> screenMesh_, billboardMesh_;
  unsigned skyVao_ = 0;
  std::shared_ptr<Texture> white_, softDot_;
  int width_ = 1, height_ = 1;
  Mat4 view_, proj_;
  RenderStats stats_;
  RenderSettings settings_;
};

}  // namespace sl
