#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl.h"
#include "platform/render/shaders.h"

namespace sl {

namespace {

// A round dot that fades to transparent at its rim: the default particle.
std::shared_ptr<Texture> makeSoftDot() {
  const int n = 32;
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float a = clamp01(1 - std::sqrt(dx * dx + dy * dy));
      img.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * a * 255)});
    }
  return Texture::fromImage(img, TextureOptions{false, true, false, 1});
}

// Planes of the view frustum for sphere tests (Gribb and Hartmann).
struct Frustum {
  float p[6][4];
  explicit Frustum(const Mat4& m) {
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float sign = s ? -1.0f : 1.0f;
        float* q = p[i * 2 + s];
        for (int c = 0; c < 4; ++c) q[c] = m.at(3, c) + sign * m.at(i, c);
        float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        if (len > 0)
          for (int c = 0; c < 4; ++c) q[c] /= len;
      }
  }
  bool sphereVisible(Vec3 c, float r) const {
    for (const auto& q : p)
      if (q[0] * c.x + q[1] * c.y + q[2] * c.z + q[3] < -r) return false;
    return true;
  }
};

}  // namespace

Renderer::Renderer() {
  litShader_ = std::make_unique<Shader>(shaders::kLitVertex, shaders::kLitFragment);
  skyShader_ = std::make_unique<Shader>(shaders::kSkyVertex, shaders::kSkyFragment);
  screenShader_ = std::make_unique<Shader>(shaders::kScreenVertex, shaders::kScreenFragment);
  screenMesh_ = std::make_unique<Mesh>(MeshData{}, true);
  billboardMesh_ = std::make_unique<Mesh>(MeshData{}, true);
  glGenVertexArrays(1, &skyVao_);
  white_ = Texture::solid(Color::white());
  softDot_ = makeSoftDot();
}

Renderer::~Renderer() {
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

void Renderer::beginFrame(GraphicsContext& context) {
  context.bindFramebuffer();
  width_ = std::max(1, context.width());
  height_ = std::max(1, context.height());
}

void Renderer::setBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

void Renderer::drawSky(const Mat4& viewProj, const CameraView& cam, const Environment& env) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  skyShader_->use();
  skyShader_->set("uInvViewProj", viewProj.inverse());
  skyShader_->set("uCameraPos", cam.position);
  skyShader_->set("uTop", Vec3{env.skyTop.r, env.skyTop.g, env.skyTop.b});
  skyShader_->set("uHorizon", Vec3{env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b});
  skyShader_->set("uBelow", Vec3{env.skyBelow.r, env.skyBelow.g, env.skyBelow.b});
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void Renderer::drawItem(const DrawItem& item, const Mat4& viewProj) {
  const Material& m = *item.material;
  litShader_->set("uModel", item.world);
  litShader_->setMat3("uNormalMat", item.world.inverse().transposed());
  litShader_->set("uColor", m.color);
  litShader_->set("uEmission", m.emission);
  litShader_->set("uTexOffset", m.textureOffset);
  litShader_->set("uTexScale", m.textureScale);
  litShader_->set("uLit", m.lit ? 1 : 0);
  litShader_->set("uFog", (m.fog && m.lit) ? 1 : 0);
  (m.texture ? *m.texture : *white_).bind(0);
  if (m.doubleSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  // A mirroring world matrix turns the winding round.
  glFrontFace(item.world.determinant3() < 0 ? GL_CW : GL_CCW);
  item.mesh->draw();
  stats_.drawCalls++;
  stats_.triangles += static_cast<long long>(item.mesh->indexCount() / 3);
}

void Renderer::renderView(const CameraView& cam, const Environment& envIn, const std::vector<DrawItem>& items,
                          const std::vector<BillboardBatch>& billboards) {
  Environment env = envIn;
  float farPlane = std::min(cam.farPlane, settings_.drawDistance);
  env.fog = env.fog && settings_.fog;
  env.fogEnd = std::min(env.fogEnd, farPlane);
  env.fogStart = std::min(env.fogStart, env.fogEnd * 0.9f);

  int vx = static_cast<int>(std::lround(cam.viewportX * width_));
  int vy = static_cast<int>(std::lround(cam.viewportY * height_));
  int vw = std::max(1, static_cast<int>(std::lround(cam.viewportW * width_)));
  int vh = std::max(1, static_cast<int>(std::lround(cam.viewportH * height_)));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);

  view_ = Mat4::view(cam.position, cam.rotation);
  proj_ = Mat4::perspective(std::clamp(cam.fieldOfView, 1.0f, 179.0f), static_cast<float>(vw) / vh,
                            std::max(0.01f, cam.nearPlane), std::max(cam.nearPlane + 0.1f, farPlane));
  Mat4 viewProj = proj_ * view_;

  glDepthMask(GL_TRUE);
  switch (cam.clear) {
    case CameraView::Clear::Sky:
      glClear(GL_DEPTH_BUFFER_BIT);
      drawSky(viewProj, cam, env);
      break;
    case CameraView::Clear::Color:
      glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraView::Clear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraView::Clear::Nothing:
      break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  litShader_->use();
  litShader_->set("uViewProj", viewProj);
  litShader_->set("uTex", 0);
  litShader_->set("uLightDir", env.lightDirection.normalized());
  litShader_->set("uLightColor", Vec3{env.lightColor.r, env.lightColor.g, env.lightColor.b});
  litShader_->set("uAmbient", Vec3{env.ambient.r, env.ambient.g, env.ambient.b});
  litShader_->set("uFogColor", Vec3{env.fogColor.r, env.fogColor.g, env.fogColor.b});
  litShader_->set("uFogRange", env.fog ? Vec2{env.fogStart, env.fogEnd} : Vec2{1e9f, 2e9f});
  litShader_->set("uCameraPos", cam.position);

  Frustum frustum(viewProj);
  struct Sorted { const DrawItem* item; float dist; };
  std::vector<Sorted> transparent;
  setBlend(BlendMode::Opaque);
  for (const DrawItem& it : items) {
    if (!it.mesh || !it.material || it.mesh->indexCount() == 0) continue;
    const Bounds& b = it.mesh->bounds();
    Vec3 c = it.world.transformPoint(b.center());
    float sx = it.world.transformDirection({1, 0, 0}).length();
    float sy = it.world.transformDirection({0, 1, 0}).length();
    float sz = it.world.transformDirection({0, 0, 1}).length();
    float r = b.size().length() * 0.5f * std::max({sx, sy, sz});
    if (!frustum.sphereVisible(c, r)) {
      stats_.culled++;
      continue;
    }
    if (it.material->transparent()) {
      transparent.push_back({&it, (c - cam.position).sqrLength()});
      continue;
    }
    drawItem(it, viewProj);
  }

  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Sorted& a, const Sorted& b) { return a.dist > b.dist; });
  glDepthMask(GL_FALSE);
  for (const Sorted& s : transparent) {
    setBlend(s.item->material->blend);
    drawItem(*s.item, viewProj);
  }

  // Billboards face the camera: corners along the camera's right and up.
  Vec3 right = cam.rotation * Vec3::right(), up = cam.rotation * Vec3::up();
  Vec3 toCam = -(cam.rotation * Vec3::forward());
  for (const BillboardBatch& batch : billboards) {
    if (batch.billboards.empty()) continue;
    MeshData md;
    md.vertices.reserve(batch.billboards.size() * 4);
    for (const Billboard& bb : batch.billboards) {
      float a = bb.rotation * kDeg2Rad;
      Vec3 r = (right * std::cos(a) + up * std::sin(a)) * (bb.size * 0.5f);
      Vec3 u = (up * std::cos(a) - right * std::sin(a)) * (bb.size * 0.5f);
      if (bb.stretch.sqrLength() > 1e-8f) {
        // A streak: long along its motion as seen across the view, `size` wide.
        Vec3 along = bb.stretch - toCam * dot(bb.stretch, toCam);
        if (along.sqrLength() < 1e-8f) along = right * 1e-4f;
        Vec3 across = cross(toCam, along).normalized();
        r = across * (bb.size * 0.5f);
        u = along * 0.5f + along.normalized() * (bb.size * 0.5f);
      }
      Vertex v[4];
      v[0].position = bb.position - r - u; v[0].uv = {0, 0};
      v[1].position = bb.position + r - u; v[1].uv = {1, 0};
      v[2].position = bb.position + r + u; v[2].uv = {1, 1};
      v[3].position = bb.position - r + u; v[3].uv = {0, 1};
      for (auto& x : v) x.color = bb.color;
      md.addQuad(v[0], v[1], v[2], v[3], toCam);
    }
    billboardMesh_->update(md);
    Material m;
    m.lit = false;
    m.fog = false;
    m.blend = batch.blend;
    m.doubleSided = true;
    m.texture.reset();
    setBlend(batch.blend);
    litShader_->set("uModel", Mat4::identity());
    litShader_->setMat3("uNormalMat", Mat4::identity());
    litShader_->set("uColor", Color::white());
    litShader_->set("uEmission", Color{0, 0, 0, 0});
    litShader_->set("uTexOffset", Vec2{0, 0});
    litShader_->set("uTexScale", Vec2{1, 1});
    litShader_->set("uLit", 0);
    litShader_->set("uFog", 0);
    (batch.texture ? *batch.texture : *softDot_).bind(0);
    glDisable(GL_CULL_FACE);
    billboardMesh_->draw();
    stats_.drawCalls++;
    stats_.triangles += static_cast<long long>(md.triangleCount());
  }

  glDepthMask(GL_TRUE);
  setBlend(BlendMode::Opaque);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
}

void Renderer::drawScreenMesh(const MeshData& mesh, const Texture* texture) {
  if (mesh.empty()) return;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  setBlend(BlendMode::Alpha);
  screenShader_->use();
  screenShader_->set("uProj", Mat4::screenOrtho(static_cast<float>(width_), static_cast<float>(height_)));
  screenShader_->set("uTex", 0);
  screenShader_->set("uTint", Color::white());
  (texture ? *texture : *white_).bind(0);
  screenMesh_->update(mesh);
  screenMesh_->draw();
  stats_.drawCalls++;
  setBlend(BlendMode::Opaque);
  glEnable(GL_DEPTH_TEST);
}

void Renderer::drawScreenQuad(const Texture* texture, float x, float y, float w, float h, Color tint, Vec2 uvMin,
                              Vec2 uvMax) {
  MeshData md;
  Vertex v[4];
  // Texture row 0 is the picture's top row; screen y grows downwards.
  v[0].position = {x, y, 0};         v[0].uv = {uvMin.x, uvMin.y};
  v[1].position = {x + w, y, 0};     v[1].uv = {uvMax.x, uvMin.y};
  v[2].position = {x + w, y + h, 0}; v[2].uv = {uvMax.x, uvMax.y};
  v[3].position = {x, y + h, 0};     v[3].uv = {uvMin.x, uvMax.y};
  for (auto& p : v) p.color = tint;
  auto base = static_cast<std::uint32_t>(0);
  md.vertices.assign(v, v + 4);
  md.indices = {base, base + 1, base + 2, base, base + 2, base + 3};
  drawScreenMesh(md, texture);
}

}  // namespace sl
