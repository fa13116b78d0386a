/*
 * Draws a frame with OpenGL. beginFrame picks the framebuffer, renderView then draws one camera's
 * view and can be called several times, drawScreenMesh and drawScreenQuad lay flat pictures on
 * top, and resolve copies the renderer's own frame, if there is one, into the context. Within a
 * view the order is fixed: culling, shadow map, clear or sky, opaque items, occlusion, transparent
 * items from far to near, billboards. GL state is shared by these steps, so a step that changes
 * depth writes, blending or the scissor has to leave them as the next one expects. proj_, inView_,
 * instanceScratch_ and stats_ carry results from step to step.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
      // Pixel centres are mapped to -1..1: x = 0 gives 0.5 / 32 * 2 - 1 = -0.969 and x = 31 gives
      // 0.969, so the dot is symmetric.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float a = clamp01(1 - std::sqrt(dx * dx + dy * dy));
      // Squaring the falloff softens the rim: halfway out a is 0.5 and the alpha is 0.25 * 255 =
      // 63. The colour stays white even where nothing shows, so filtering mixes no dark fringe
      // into the edge.
      img.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * a * 255)});
    }
  return Texture::fromImage(img, TextureOptions{false, true, false, 1});
}

// A tiling picture of soft noise (a few octaves of smoothed value noise on
// a wrapping lattice) that the sky turns into clouds.
std::shared_ptr<Texture> makeCloudNoise() {
  const int n = 256;
  // Hashes a lattice point to 0..1. Coordinates are wrapped first (the added period brings
  // negative ones back into range), so column `period` equals column 0 and the picture tiles. The
  // products are unsigned because they overflow, which is defined only for unsigned numbers.
  auto lattice = [](int x, int y, int period, unsigned seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
  };
  // The slope is 0 at both ends, so neighbouring cells join without a crease. 0.25 gives 0.0625 *
  // 2.5 = 0.156.
  auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float v = 0, amp = 0.5f, total = 0;
      // Five octaves of 4, 8, 16, 32 and 64 cells, each with half the weight of the one before. A
      // whole number of cells must fit across the picture or it would not tile; the finest octave
      // has 256 / 64 = 4 pixels a cell.
      for (int o = 0, period = 4; o < 5; ++o, period *= 2, amp *= 0.5f) {
        // In the first octave x = 100 gives 100 * 4 / 256 = 1.5625: cell 1, 0.5625 of the way to
        // cell 2.
        float fx = static_cast<float>(x) * period / n, fy = static_cast<float>(y) * period / n;
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = smooth(fx - ix), ty = smooth(fy - iy);
        auto u = static_cast<unsigned>(o);
        float a = lattice(ix, iy, period, u), b = lattice(ix + 1, iy, period, u);
        float c = lattice(ix, iy + 1, period, u), d = lattice(ix + 1, iy + 1, period, u);
        v += amp * ((a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty);
        total += amp;
      }
      // The weights add up to 0.96875, so dividing by their sum brings the noise back to the full
      // 0..1.
      auto g = static_cast<std::uint8_t>(std::clamp(v / total, 0.0f, 1.0f) * 255);
      img.setPixel(x, y, {g, g, g, 255});
    }
  return Texture::fromImage(img, TextureOptions{true, true, true, 1});
}

}  // namespace

// Planes of the view frustum for sphere tests (Gribb and Hartmann).
struct Frustum {
  // A plane is a normal and an offset, with the inside where normal * point + offset >= 0. Planes
  // i * 2 and i * 2 + 1 are the lower and upper bound of clip axis i.
  float p[6][4];
  explicit Frustum(const Mat4& m) {
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float sign = s ? -1.0f : 1.0f;
        float* q = p[i * 2 + s];
        // Clip space keeps what lies in -w..w, so row 3 plus row i is the plane of the lower bound
        // and row 3 minus row i that of the upper one.
        for (int c = 0; c < 4; ++c) q[c] = m.at(3, c) + sign * m.at(i, c);
        // With a normal of length 1 the plane value is a distance in world units, which
        // sphereVisible compares with a radius. A zero normal is left as it is rather than divided
        // by 0.
        float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        if (len > 0)
          for (int c = 0; c < 4; ++c) q[c] /= len;
      }
  }
  // The test errs towards visible: a sphere just outside a corner can pass all six planes, but one
  // that reaches into the frustum is not rejected.
  bool sphereVisible(Vec3 c, float r) const {
    for (const auto& q : p)
      if (q[0] * c.x + q[1] * c.y + q[2] * c.z + q[3] < -r) return false;
    return true;
  }
};

namespace {
// Whether a mesh's bounds seen through `world` can be in the frustum.
bool boundsVisible(const Frustum& f, const Bounds& b, const Mat4& world, Vec3* centre = nullptr) {
  Vec3 c = world.transformPoint(b.center());
  float sx = world.transformDirection({1, 0, 0}).length();
  float sy = world.transformDirection({0, 1, 0}).length();
  float sz = world.transformDirection({0, 0, 1}).length();
  // Half the box's diagonal times the largest axis scale, so uneven scaling cannot push the mesh
  // out of its sphere. A 2 x 2 x 1 box has diagonal 3; scaled by (1, 3, 1) its radius is 1.5 * 3 =
  // 4.5.
  float r = b.size().length() * 0.5f * std::max({sx, sy, sz});
  if (centre) *centre = c;
  return f.sphereVisible(c, r);
}

// How far `p` is from the box round a mesh's bounds placed by `world`
// (0 inside it).
float distanceToBounds(const Bounds& b, const Mat4& world, Vec3 p) {
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: 5 is binary 101, so max x, min y, max z. The box built from
    // the corners follows the world axes, so round a turned mesh it is roomier than the mesh and
    // the distance comes out too short rather than too long.
    const Vec3 corner = world.transformPoint({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                              i & 4 ? b.max.z : b.min.z});
    lo = i ? Vec3{std::min(lo.x, corner.x), std::min(lo.y, corner.y), std::min(lo.z, corner.z)} : corner;
    hi = i ? Vec3{std::max(hi.x, corner.x), std::max(hi.y, corner.y), std::max(hi.z, corner.z)} : corner;
  }
  // On an axis where p lies between lo and hi both differences are negative and the 0 wins. For
  // lo.x = 2, hi.x = 5 and p.x = 7 the result is max(-5, 0, 2) = 2.
  const Vec3 d{std::max({lo.x - p.x, 0.0f, p.x - hi.x}), std::max({lo.y - p.y, 0.0f, p.y - hi.y}),
               std::max({lo.z - p.z, 0.0f, p.z - hi.z})};
  return d.length();
}

// An empty texture to draw into (shadow map, occlusion targets), clamped at
// its edges and left bound.
GLuint makeTargetTexture(GLint format, GLenum layout, GLenum type, GLint filter, int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // The null pointer only reserves storage; the contents are undefined until something is drawn or
  // cleared into it. The caller owns the texture and has to delete it.
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
  // Set explicitly because GL's default minifying filter wants mipmaps, and without them this
  // texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}
}  // namespace

// Turns a viewport given as fractions of the frame into pixels: X 0.25 and W 0.5 of a 1280 wide
// frame give x 320 and w 640. Sizes are at least 1, since renderView divides by the height.
// viewHides uses the same rounding, so both agree to the pixel.
ViewportPixels viewportPixels(const CameraView& view, int width, int height) {
  ViewportPixels p;
  p.x = static_cast<int>(std::lround(view.viewportX * width));
  p.y = static_cast<int>(std::lround(view.viewportY * height));
  p.w = std::max(1, static_cast<int>(std::lround(view.viewportW * width)));
  p.h = std::max(1, static_cast<int>(std::lround(view.viewportH * height)));
  return p;
}

// True when drawing `over` after `under` leaves nothing of `under` to see: `over` must replace the
// colour, not just the depth, and its rectangle must contain the other. An `over` of 640 x 720 at
// the corner does not hide a 1280 x 720 view, since 640 >= 1280 fails.
bool viewHides(const CameraView& over, const CameraView& under, int width, int height) {
  if (over.clear != CameraView::Clear::Sky && over.clear != CameraView::Clear::Color) return false;
  const ViewportPixels a = viewportPixels(over, width, height), b = viewportPixels(under, width, height);
  return a.x <= b.x && a.y <= b.y && a.x + a.w >= b.x + b.w && a.y + a.h >= b.y + b.h;
}

// Compiles shaders and makes GL objects straight away, so a GL context has to be current before a
// Renderer is built.
Renderer::Renderer() {
  litShader_ = std::make_unique<Shader>(shaders::kLitVertex, shaders::kLitFragment);
  skyShader_ = std::make_unique<Shader>(shaders::kSkyVertex, shaders::kSkyFragment);
  screenShader_ = std::make_unique<Shader>(shaders::kScreenVertex, shaders::kScreenFragment);
  shadowShader_ = std::make_unique<Shader>(shaders::kShadowVertex, shaders::kShadowFragment);
  // Both occlusion passes borrow the sky's vertex shader, as they too are drawn as three vertices
  // without a vertex buffer.
  aoShader_ = std::make_unique<Shader>(shaders::kSkyVertex, shaders::kAoFragment);
  aoApplyShader_ = std::make_unique<Shader>(shaders::kSkyVertex, shaders::kAoApplyFragment);
  // These two start empty; drawScreenMesh and renderView refill them with update() before each
  // draw.
  screenMesh_ = std::make_unique<Mesh>(MeshData{}, true);
  billboardMesh_ = std::make_unique<Mesh>(MeshData{}, true);
  // Holds no attributes. It exists because a core profile context refuses to draw while no vertex
  // array is bound.
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &instanceVbo_);
  white_ = Texture::solid(Color::white());
  softDot_ = makeSoftDot();
  clouds_ = makeCloudNoise();
  // Looked up once because drawItem sets these for each draw. The order has to match the fields of
  // lit_.
  lit_ = {litShader_->location("uModel"),     litShader_->location("uNormalMat"), litShader_->location("uColor"),
          litShader_->location("uEmission"),  litShader_->location("uTexOffset"), litShader_->location("uTexScale"),
          litShader_->location("uLit"),       litShader_->location("uFog"),       litShader_->location("uInstanced")};
  // A 1x1 depth texture stands on the shadow unit while shadows are off.
  glGenTextures(1, &shadowDummy_);
  glBindTexture(GL_TEXTURE_2D, shadowDummy_);
  // Depth 1 is the farthest there is, so a comparison against this texture finds nothing in
  // shadow.
  const float one = 1;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
}

// Deletes the raw GL names held by this class, so the context they were made in must still be
// current.
Renderer::~Renderer() {
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (shadowDummy_) glDeleteTextures(1, &shadowDummy_);
  releaseShadowTarget();
  releaseFrameTarget();
  releaseOcclusionTarget();
}

// Keeps the current target if size and sample count match, otherwise frees it and makes a new one.
// 0 samples means plain storage. On success frameFbo_ is left bound; on failure it is 0, which is
// what beginFrame tests.
void Renderer::ensureFrameTarget(int width, int height, int samples) {
  if (frameFbo_ && frameW_ == width && frameH_ == height && frameAllocSamples_ == samples) return;
  releaseFrameTarget();
  glGenFramebuffers(1, &frameFbo_);
  glGenRenderbuffers(1, &frameColor_);
  glGenRenderbuffers(1, &frameDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, frameColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
  // drawAmbientOcclusion blits this depth into aoDepth_, and a depth blit needs equal formats, so
  // the two can only be changed together.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
  frameW_ = width;
  frameH_ = height;
  frameAllocSamples_ = samples;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // No own frame on this driver at this size: frames go straight to the
    // context, without samples or occlusion.
    releaseFrameTarget();
    maxSamples_ = 0;
    // Keeps beginFrame from trying again each frame for the sake of occlusion; a change of size
    // clears it.
    frameFailed_ = true;
  }
}

void Renderer::releaseFrameTarget() {
  if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
  if (frameColor_) glDeleteRenderbuffers(1, &frameColor_);
  if (frameDepth_) glDeleteRenderbuffers(1, &frameDepth_);
  frameFbo_ = frameColor_ = frameDepth_ = 0;
  frameW_ = frameH_ = frameAllocSamples_ = 0;
}

// Has to run before the frame's views: it sets the size that they and the screen drawing use, and
// chooses between the context's framebuffer and an own one.
void Renderer::beginFrame(GraphicsContext& context) {
  context.bindFramebuffer();
  const int w = std::max(1, context.width()), h = std::max(1, context.height());
  if (w != width_ || h != height_) frameFailed_ = false;  // a new size may work
  width_ = w;
  height_ = h;
  frameSamples_ = 0;
  ownFrame_ = false;
  // One sample is no multisampling, so only 2 or more call for an own frame. Occlusion calls for
  // one as well, because it copies the frame's depth. Asking for 8 samples where 4 are possible
  // gives 4; asking for 0 with occlusion on gives an own frame without samples.
  const int samples = std::min(settings_.msaaSamples, maxSamples_);
  const bool occlusion = settings_.ambientOcclusion > 0 && !frameFailed_;
  if (samples > 1 || occlusion) {
    ensureFrameTarget(width_, height_, samples > 1 ? samples : 0);
    if (frameFbo_) {
      glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
      glViewport(0, 0, width_, height_);
      frameSamples_ = samples > 1 ? samples : 0;
      ownFrame_ = true;
    } else {
      // ensureFrameTarget had bound the framebuffer it then deleted, which leaves GL on
      // framebuffer 0; the context may draw into another one.
      context.bindFramebuffer();
    }
  } else if (frameFbo_) {
    releaseFrameTarget();
    context.bindFramebuffer();
  }
  if (!occlusion && aoFbo_) releaseOcclusionTarget();
}

void Renderer::releaseOcclusionTarget() {
  if (aoFbo_) glDeleteFramebuffers(1, &aoFbo_);
  if (aoDepth_) glDeleteTextures(1, &aoDepth_);
  if (aoTermFbo_) glDeleteFramebuffers(1, &aoTermFbo_);
  if (aoTerm_) glDeleteTextures(1, &aoTerm_);
  aoFbo_ = aoDepth_ = aoTermFbo_ = aoTerm_ = 0;
  aoW_ = aoH_ = 0;
}

// Darkens one view's rectangle of the own frame in three steps: copy the depth out, work out a
// shading term from it into aoTerm_, and multiply that into the colour. It reads proj_, so it must
// follow that view's setup, and it relies on the viewport and scissor renderView has set to keep
// to the rectangle. It ends with frameFbo_ bound again.
void Renderer::drawAmbientOcclusion(int x, int y, int w, int h) {
  if (aoFbo_ && (aoW_ != frameW_ || aoH_ != frameH_)) releaseOcclusionTarget();
  if (!aoFbo_) {
    // The depth copy has the frame's depth format, so the frame can be copied into it.
    aoDepth_ = makeTargetTexture(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, GL_NEAREST, frameW_, frameH_);
    aoTerm_ = makeTargetTexture(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_LINEAR, frameW_, frameH_);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &aoFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, aoFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, aoDepth_, 0);
    // This framebuffer has no colour attachment; with a colour buffer still selected it could be
    // reported as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(1, &aoTermFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, aoTermFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, aoTerm_, 0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    aoW_ = frameW_;
    aoH_ = frameH_;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    // frameFbo_ is already bound again here, so the view simply carries on without occlusion.
    if (!complete) {
      releaseOcclusionTarget();
      return;
    }
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, aoFbo_);
  // The blit also reduces a multisampled depth to one sample per pixel. GL allows that only
  // between rectangles of equal size, and allows depth to be copied only with GL_NEAREST.
  glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);

  glDisable(GL_DEPTH_TEST);
  // The frame's depth has to survive these passes, because transparent items and billboards are
  // still tested against it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  setBlend(BlendMode::Opaque);
  glBindVertexArray(skyVao_);
  glActiveTexture(GL_TEXTURE0);
  // The term, from the depth copy.
  glBindFramebuffer(GL_FRAMEBUFFER, aoTermFbo_);
  aoShader_->use();
  aoShader_->set("uProj", proj_);
  aoShader_->set("uInvProj", proj_.inverse());
  aoShader_->set("uViewportMin", Vec2{static_cast<float>(x), static_cast<float>(y)});
  aoShader_->set("uViewportSize", Vec2{static_cast<float>(w), static_cast<float>(h)});
  aoShader_->set("uTargetSize", Vec2{static_cast<float>(aoW_), static_cast<float>(aoH_)});
  aoShader_->set("uRadius", std::max(0.05f, settings_.occlusionRadius));
  aoShader_->set("uStrength", std::clamp(settings_.ambientOcclusion, 0.0f, 1.0f));
  aoShader_->set("uFadeDistance", std::max(1.0f, settings_.occlusionDistance));
  aoShader_->set("uDepth", 0);
  glBindTexture(GL_TEXTURE_2D, aoDepth_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The smoothed term times the frame.
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  glEnable(GL_BLEND);
  // The result is the frame's colour times the shader's output: a term of 0.5 turns 0.8 into 0.4,
  // and a term of 1 changes nothing.
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  aoApplyShader_->use();
  const Vec2 texel{1.0f / static_cast<float>(aoW_), 1.0f / static_cast<float>(aoH_)};
  aoApplyShader_->set("uTexel", texel);
  // The limits lie half a texel inside the view, so that smoothing need not pick up a neighbouring
  // view's term. A view from 0 to 640 in a 1280 wide frame gets 0.5 / 1280 and 639.5 / 1280.
  aoApplyShader_->set("uUvMin", Vec2{(x + 0.5f) * texel.x, (y + 0.5f) * texel.y});
  aoApplyShader_->set("uUvMax", Vec2{(x + w - 0.5f) * texel.x, (y + h - 0.5f) * texel.y});
  aoApplyShader_->set("uTerm", 0);
  glBindTexture(GL_TEXTURE_2D, aoTerm_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  setBlend(BlendMode::Opaque);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  // drawItem sets uniforms on whichever program is in use, and transparent items come next.
  litShader_->use();
}

// Ends drawing into the own frame by copying its colour to the context, which averages the
// samples. Does nothing when the frame went straight to the context. Later drawing lands in the
// context's framebuffer.
void Renderer::resolve(GraphicsContext& context) {
  if (!ownFrame_ || !frameFbo_) return;
  context.bindFramebuffer();
  // The context binds its framebuffer without telling its name, so the name is read back to serve
  // as the blit's target while frameFbo_ is the source.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  // The scissor test clips blits too; a rectangle left on would cut the copy down to it.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  context.bindFramebuffer();
  frameSamples_ = 0;
  ownFrame_ = false;
}

// Makes the depth texture and framebuffer again only when the size changes. On failure both names
// are 0, which renderShadowMap takes as no shadows.
void Renderer::ensureShadowTarget(int size) {
  if (shadowTex_ && shadowAllocated_ == size) return;
  releaseShadowTarget();
  shadowTex_ = makeTargetTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT, GL_LINEAR, size, size);
  // With comparison on, a sample returns whether the given depth passes instead of the stored
  // depth, and linear filtering can then blend neighbouring results into a softer edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  shadowAllocated_ = size;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) releaseShadowTarget();
}

void Renderer::releaseShadowTarget() {
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  shadowFbo_ = shadowTex_ = 0;
  shadowAllocated_ = 0;
}

void Renderer::setBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha gets its own factors so that an opaque target stays opaque: a half-transparent pixel
      // over alpha 1 gives 0.5 + 1 * 0.5 = 1, whereas the colour factors would give 0.25 + 0.5 =
      // 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds the source colour times its alpha and leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

// Covers the viewport with one triangle and neither tests nor writes depth, so it has to come
// before the items and the caller has to clear the depth.
void Renderer::drawSky(const Mat4& viewProj, const CameraView& cam, const Environment& env) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  skyShader_->use();
  skyShader_->set("uInvViewProj", viewProj.inverse());
  skyShader_->set("uCameraPos", cam.position);
  skyShader_->set("uTop", Vec3{env.skyTop.r, env.skyTop.g, env.skyTop.b});
  skyShader_->set("uHorizon", Vec3{env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b});
  skyShader_->set("uBelow", Vec3{env.skyBelow.r, env.skyBelow.g, env.skyBelow.b});
  // lightDirection points the way the light travels, so its opposite points to the sun.
  skyShader_->set("uSunDir", -env.lightDirection.normalized());
  skyShader_->set("uSunColor", Vec3{env.sunColor.r, env.sunColor.g, env.sunColor.b});
  // The edge of the sun's disc as a cosine: a size of 2 degrees gives 0.9994. A size of 0 gives 2,
  // which no cosine reaches, so no disc is drawn.
  skyShader_->set("uSunCos", env.sunSize > 0 ? std::cos(env.sunSize * kDeg2Rad) : 2.0f);
  skyShader_->set("uCloudCover", env.cloudCover);
  skyShader_->set("uCloudColor", Vec3{env.cloudColor.r, env.cloudColor.g, env.cloudColor.b});
  skyShader_->set("uCloudHeight", env.cloudHeight);
  skyShader_->set("uCloudScale", env.cloudScale);
  // The layer moves with the wind; wrapped so the numbers stay small (the
  // noise picture tiles every 1800 m x scale).
  const float tile = 1800 * env.cloudScale;
  // fmod keeps the sign, which does no harm on a tiling picture: wind -3 after 1000 s at scale 1
  // gives -3000, wrapped to -1200, the same spot of the pattern.
  skyShader_->set("uCloudDrift", Vec2{std::fmod(env.wind.x * env.time, tile), std::fmod(env.wind.y * env.time, tile)});
  skyShader_->set("uFog", env.fog ? 1 : 0);
  skyShader_->set("uFogColor", Vec3{env.fogColor.r, env.fogColor.g, env.fogColor.b});
  skyShader_->set("uClouds", 0);
  clouds_->bind(0);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

// Puts the copies inside the frustum into instanceScratch_ and the instance buffer and returns how
// many there are. The draw must follow directly, since the next call overwrites both. Hidden
// copies are added to `culled`, which lets the view and the shadow pass keep separate counts.
int Renderer::uploadInstances(const DrawItem& item, const Frustum& frustum, int& culled) {
  instanceScratch_.clear();
  const Bounds& b = item.mesh->bounds();
  for (int i = 0; i < item.instanceCount; ++i) {
    if (boundsVisible(frustum, b, item.instances[i])) instanceScratch_.push_back(item.instances[i]);
    else culled++;
  }
  if (instanceScratch_.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Giving the buffer new storage each time lets the driver keep the old contents for draws still
  // under way instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(Mat4)),
               instanceScratch_.data(), GL_STREAM_DRAW);
  return static_cast<int>(instanceScratch_.size());
}

// Needs the lit shader in use and the blend mode and depth writes set by the caller; it sets only
// what belongs to the item.
void Renderer::drawItem(const DrawItem& item) {
  const Material& m = *item.material;
  const Shader& sh = *litShader_;
  glUniform4f(lit_.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform4f(lit_.emission, m.emission.r, m.emission.g, m.emission.b, m.emission.a);
  glUniform2f(lit_.texOffset, m.textureOffset.x, m.textureOffset.y);
  glUniform2f(lit_.texScale, m.textureScale.x, m.textureScale.y);
  glUniform1i(lit_.lit, m.lit ? 1 : 0);
  // An unlit material gets no fog, whatever its own fog flag says.
  glUniform1i(lit_.fog, (m.fog && m.lit) ? 1 : 0);
  (m.texture ? *m.texture : *white_).bind(0);
  if (m.doubleSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  (void)sh;
  if (item.instanceCount > 0) {
    // uploadInstances has filled the instance buffer with the visible copies.
    const int n = static_cast<int>(instanceScratch_.size());
    glUniform1i(lit_.instanced, 1);
    glFrontFace(GL_CCW);
    item.mesh->drawInstanced(instanceVbo_, n);
    // The path for single items does not set this uniform and counts on finding it 0.
    glUniform1i(lit_.instanced, 0);
    stats_.drawCalls++;
    stats_.triangles += static_cast<long long>(item.mesh->indexCount() / 3) * n;
    return;
  }
  glUniformMatrix4fv(lit_.model, 1, GL_FALSE, item.world.m);
  // Normals need the inverse transpose to stay at right angles to a surface under uneven scaling:
  // with a scale of (2, 1, 1) a normal's x is halved, not doubled.
  const Mat4 nm = item.world.inverse().transposed();
  // The upper 3 x 3 of a column by column matrix, so elements 3, 7 and 11 are skipped.
  const float r[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5], nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
  glUniformMatrix3fv(lit_.normalMat, 1, GL_FALSE, r);
  // A mirroring world matrix turns the winding round.
  glFrontFace(item.world.determinant3() < 0 ? GL_CW : GL_CCW);
  item.mesh->draw();
  stats_.drawCalls++;
  stats_.triangles += static_cast<long long>(item.mesh->indexCount() / 3);
}

// Draws the depth of the shadow casters as the sun sees them, and sets shadowMatrix_, shadowSize_
// and shadowTexelWorld_ for the lit shader. False means that the view is drawn without shadows. On
// true the shadow framebuffer and its viewport are still set, and renderView replaces them.
bool Renderer::renderShadowMap(const CameraView& cam, float aspect, const Environment& env,
                               const std::vector<DrawItem>& items) {
  const int size = settings_.shadowMapSize;
  if (size <= 0 || !env.shadows || !cam.shadows || settings_.shadowDistance <= 0 || env.shadowStrength <= 0)
    return false;
  ensureShadowTarget(size);
  if (!shadowFbo_) return false;

  // The sphere round the part of the view that shadows reach: its size
  // depends only on the lens, so it does not swim as the camera turns.
  const float n = std::max(0.01f, cam.nearPlane);
  const float d = std::max(n + 1, std::min(settings_.shadowDistance, std::min(cam.farPlane, settings_.drawDistance)));
  const float t = std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
  // The square of a view corner's distance from the view axis, per unit of depth: at depth z a
  // corner lies z * sqrt(k2) off the axis.
  const float k2 = t * t * (1 + aspect * aspect);
  // The point on the axis equally far from the near and far corners. With n near 0, d = 100 and k2
  // = 0.5 it is 75, and the radius is sqrt(5000 + 625) = 75. For a wide lens it would fall beyond
  // d; it is then held at d, where the far corners alone set the radius.
  float zc = (1 + k2) * (n + d) * 0.5f;
  zc = std::min(zc, d);
  const float radius = std::sqrt(k2 * d * d + (d - zc) * (d - zc));
  const Vec3 fwd = cam.rotation * Vec3::forward();
  const Vec3 centre = cam.position + fwd * zc;

  // The sun's axes; the centre is moved in whole texels so edges hold still.
  const Vec3 f = env.lightDirection.normalized();
  // With the sun within about 8 degrees of vertical the cross product with the up axis shrinks
  // towards zero, so another axis takes its place.
  const Vec3 upHint = std::abs(f.y) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  const Vec3 r = cross(upHint, f).normalized();
  const Vec3 u = cross(f, r);
  // A radius of 64 in a map of 2048 gives texels of 0.0625; a centre at 10.1 is then moved to 161
  // * 0.0625 = 10.0625.
  const float texel = 2 * radius / static_cast<float>(size);
  const float cx = std::floor(dot(centre, r) / texel) * texel;
  const float cy = std::floor(dot(centre, u) / texel) * texel;
  // Casters up to this far behind the view's sphere (towers, things in the air) still cast.
  const float behind = 250;
  // With a radius of 50 the box is 350 deep: it starts 300 before the centre, seen along the
  // light, and ends 50 after it.
  const float depth = 2 * radius + behind;
  const Vec3 origin = r * cx + u * cy + f * (dot(centre, f) - radius - behind);
  Mat4 lightVP;
  // Scales the sideways axes so that -radius..radius becomes -1..1, and the depth so that 0..depth
  // becomes 0..2; the 1 taken off after the loop makes that -1..1 as well.
  const Vec3 rows[3] = {r * (1 / radius), u * (1 / radius), f * (2 / depth)};
  for (int i = 0; i < 3; ++i) {
    lightVP.at(i, 0) = rows[i].x;
    lightVP.at(i, 1) = rows[i].y;
    lightVP.at(i, 2) = rows[i].z;
    lightVP.at(i, 3) = -dot(origin, rows[i]);
  }
  lightVP.at(2, 3) -= 1;
  // Clip space to the map's 0..1.
  Mat4 bias;
  for (int i = 0; i < 3; ++i) {
    bias.at(i, i) = 0.5f;
    bias.at(i, 3) = 0.5f;
  }
  // The map is drawn with lightVP alone; the biased matrix is for looking things up in it.
  shadowMatrix_ = bias * lightVP;
  shadowSize_ = size;
  shadowTexelWorld_ = texel;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  // The scissor test and the depth mask apply to glClear too, so both are set first; otherwise old
  // depth could remain in the map.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more so on slopes, so that lit surfaces do not
  // shade themselves.
  glPolygonOffset(1.5f, 3.0f);
  shadowShader_->use();
  shadowShader_->set("uLightViewProj", lightVP);
  const int modelLoc = shadowShader_->location("uModel");
  const int instancedLoc = shadowShader_->location("uInstanced");
  // Casters are tested against the sun's box and not the camera's view, since something behind the
  // camera can still throw its shadow into the picture.
  Frustum frustum(lightVP);
  // Closed shapes draw only their faces turned towards the sun (the first
  // ones its light meets), all of them first; then the open ones, such as a
  // single-sided panel, with both sides. Two passes keep the culling state
  // from changing between draws.
  shadowOpen_.clear();
  setShadowCulling(true, false);
  bool mirroredNow = false;
  // Instanced copies are culled one by one as their transforms are uploaded.
  auto drawInstances = [&](const DrawItem& it) {
    const int count = uploadInstances(it, frustum, stats_.shadowCulled);
    if (count == 0) return;
    glUniform1i(instancedLoc, 1);
    it.mesh->drawInstanced(instanceVbo_, count);
    glUniform1i(instancedLoc, 0);
    stats_.shadowTriangles += static_cast<long long>(it.mesh->indexCount() / 3) * count;
    stats_.shadowDrawCalls++;
  };
  for (const DrawItem& it : items) {
    if (!it.mesh || !it.material || it.mesh->indexCount() == 0) continue;
    const Material& m = *it.material;
    if (m.transparent() || !m.lit || !m.castShadows) continue;
    // A mesh keeps the indices of its closed shapes first. With 300 indices, 240 of them closed,
    // the first pass draws 0 to 239 and the second the other 60.
    const std::size_t total = it.mesh->indexCount(), closed = it.mesh->closedIndices();
    if (it.instanceCount > 0) {
      // Copies are drawn with the whole mesh, so one with any open part waits for the pass that
      // shows both sides.
      if (closed < total) {
        shadowOpen_.push_back(&it);
        continue;
      }
      if (mirroredNow) setShadowCulling(true, mirroredNow = false);
      drawInstances(it);
      continue;
    }
    if (!boundsVisible(frustum, it.mesh->bounds(), it.world)) {
      stats_.shadowCulled++;
      continue;
    }
    stats_.shadowTriangles += static_cast<long long>(total / 3);
    stats_.shadowDrawCalls++;
    if (closed < total) shadowOpen_.push_back(&it);
    if (closed == 0) continue;
    const bool mirrored = it.world.determinant3() < 0;
    if (mirrored != mirroredNow) setShadowCulling(true, mirroredNow = mirrored);
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, it.world.m);
    it.mesh->drawRange(0, closed);
  }
  setShadowCulling(false, false);
  // Single items were tested against the frustum before they were put in this list, so only the
  // copies are tested here.
  for (const DrawItem* p : shadowOpen_) {
    const DrawItem& it = *p;
    const std::size_t total = it.mesh->indexCount(), closed = it.mesh->closedIndices();
    if (it.instanceCount > 0) {
      drawInstances(it);
      continue;
    }
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, it.world.m);
    it.mesh->drawRange(closed, total - closed);
  }
  // Left on, the offset would also shift the depth of the view drawn next.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glFrontFace(GL_CCW);
  return true;
}

void Renderer::setShadowCulling(bool cull, bool mirrored) {
  // The sun's view keeps the world's handedness: faces towards it wind
  // counter-clockwise, unless the world matrix mirrors them.
  if (cull) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

// Draws one camera's view into the framebuffer bound at the call, within the camera's viewport.
// beginFrame must have set the frame's size. It ends with the full viewport, no scissor, depth
// writes on and opaque blending, ready for the next view or the screen drawing.
void Renderer::renderView(const CameraView& cam, const Environment& envIn, const std::vector<DrawItem>& items,
                          const std::vector<BillboardBatch>& billboards) {
  Environment env = envIn;
  float farPlane = std::min(cam.farPlane, settings_.drawDistance);
  env.fog = env.fog && settings_.fog;
  // Fog is complete at the far plane at the latest, so things fade before they are cut off, and
  // its start stays below its end. Fog from 600 to 800 with a far plane of 500 becomes 450 to 500.
  env.fogEnd = std::min(env.fogEnd, farPlane);
  env.fogStart = std::min(env.fogStart, env.fogEnd * 0.9f);

  const ViewportPixels vp = viewportPixels(cam, width_, height_);
  const int vx = vp.x, vy = vp.y, vw = vp.w, vh = vp.h;
  const float aspect = static_cast<float>(vw) / vh;

  view_ = Mat4::view(cam.position, cam.rotation);
  proj_ = Mat4::perspective(std::clamp(cam.fieldOfView, 1.0f, 179.0f), aspect,
                            std::max(0.01f, cam.nearPlane), std::max(cam.nearPlane + 0.1f, farPlane));
  Mat4 viewProj = proj_ * view_;

  // What is in view, and how near the camera its nearest lit surface comes:
  // shadows fade out to nothing at their distance from the camera, so a view
  // with nothing lit inside that distance needs no shadow map.
  Frustum frustum(viewProj);
  inView_.clear();
  float nearestLit = std::numeric_limits<float>::infinity();
  auto seen = [&](const DrawItem& it, const Mat4& world) {
    // At 0 the camera is inside a lit item's box and nothing can be nearer, so the eight corners
    // need not be worked out again.
    if (it.material->lit && nearestLit > 0)
      nearestLit = std::min(nearestLit, distanceToBounds(it.mesh->bounds(), world, cam.position));
  };
  for (const DrawItem& it : items) {
    if (!it.mesh || !it.material || it.mesh->indexCount() == 0) continue;
    Vec3 c;
    if (it.instanceCount > 0) {
      if (it.material->transparent()) continue;  // copies are drawn opaque only
      bool any = false;
      for (int i = 0; i < it.instanceCount; ++i)
        if (boundsVisible(frustum, it.mesh->bounds(), it.instances[i])) {
          any = true;
          seen(it, it.instances[i]);
        }
      // If some copies are visible, uploadInstances counts the hidden ones later; counting them
      // here as well would count them twice. The distance is 0 because copies are not sorted.
      if (any) inView_.push_back({&it, 0});
      else stats_.culled += it.instanceCount;
      continue;
    }
    if (!boundsVisible(frustum, it.mesh->bounds(), it.world, &c)) {
      stats_.culled++;
      continue;
    }
    seen(it, it.world);
    // The squared distance sorts in the same order and saves the root.
    inView_.push_back({&it, (c - cam.position).sqrLength()});
  }
  const float shadowReach = std::min(settings_.shadowDistance, farPlane);

  // The shadow map first: it has its own framebuffer.
  GLint frameTarget = 0;
  // The target may be the own frame or the context's, so the binding is read here and put back
  // after the shadow map.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameTarget);
  const bool shadowed = nearestLit < shadowReach && renderShadowMap(cam, aspect, env, items);
  if (shadowed) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameTarget));

  glViewport(vx, vy, vw, vh);
  // A viewport does not limit glClear; the scissor does, and so keeps this view's clear off its
  // neighbours.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);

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
  litShader_->set("uShadowMap", 1);
  litShader_->set("uLightDir", env.lightDirection.normalized());
  litShader_->set("uLightColor", Vec3{env.lightColor.r, env.lightColor.g, env.lightColor.b});
  litShader_->set("uAmbient", Vec3{env.ambient.r, env.ambient.g, env.ambient.b});
  litShader_->set("uGroundAmbient", Vec3{env.groundAmbient.r, env.groundAmbient.g, env.groundAmbient.b});
  litShader_->set("uFogColor", Vec3{env.fogColor.r, env.fogColor.g, env.fogColor.b});
  litShader_->set("uSunColor", Vec3{env.sunColor.r, env.sunColor.g, env.sunColor.b});
  // Without fog the range starts a billion units away, far beyond anything drawn.
  litShader_->set("uFogRange", env.fog ? Vec2{env.fogStart, env.fogEnd} : Vec2{1e9f, 2e9f});
  litShader_->set("uCameraPos", cam.position);
  litShader_->set("uShadowOn", shadowed ? 1 : 0);
  glActiveTexture(GL_TEXTURE1);
  // The shadow sampler needs a depth texture on its unit even when uShadowOn is 0, hence the
  // stand-by one.
  glBindTexture(GL_TEXTURE_2D, shadowed ? shadowTex_ : shadowDummy_);
  glActiveTexture(GL_TEXTURE0);
  if (shadowed) {
    const float texel = 1.0f / static_cast<float>(shadowSize_);
    litShader_->set("uShadowMatrix", shadowMatrix_);
    litShader_->set("uShadowTexel", texel);
    litShader_->set("uShadowNormalOffset", shadowTexelWorld_);
    litShader_->set("uShadowRings", std::clamp(settings_.shadowFilter, 0, 2));
    litShader_->set("uShadowStrength", env.shadowStrength);
    litShader_->set("uShadowFade", shadowReach);
  }
  glUniform1i(lit_.instanced, 0);

  std::vector<InView> transparent;
  setBlend(BlendMode::Opaque);
  for (const InView& v : inView_) {
    const DrawItem& it = *v.item;
    if (it.instanceCount > 0) {
      // All instanced draws share one buffer, which the shadow pass has used too, so it is filled
      // right before each draw.
      if (uploadInstances(it, frustum, stats_.culled) > 0) drawItem(it);
      continue;
    }
    if (it.material->transparent()) {
      transparent.push_back(v);
      continue;
    }
    drawItem(it);
  }

  // Occlusion shades the opaque scene only, before glass, particles and text.
  if (settings_.ambientOcclusion > 0 && cam.shadows && ownFrame_) {
    // The depth is copied from frameFbo_, so a view drawn while another framebuffer is bound gets
    // no occlusion.
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    if (static_cast<unsigned>(drawing) == frameFbo_) drawAmbientOcclusion(vx, vy, vw, vh);
  }

  // Nearer surfaces have to blend over farther ones. The stable sort keeps items at equal distance
  // in their given order, so they do not swap places between frames.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const InView& a, const InView& b) { return a.dist > b.dist; });
  // Transparent surfaces are still hidden by opaque ones but leave no depth behind, so they do not
  // cut out what is drawn after them.
  glDepthMask(GL_FALSE);
  for (const InView& s : transparent) {
    setBlend(s.item->material->blend);
    drawItem(*s.item);
  }

  // Billboards face the camera: corners along the camera's right and up.
  Vec3 right = cam.rotation * Vec3::right(), up = cam.rotation * Vec3::up();
  Vec3 toCam = -(cam.rotation * Vec3::forward());
  for (const BillboardBatch& batch : billboards) {
    if (batch.billboards.empty()) continue;
    // The quads of a batch are built in world space and drawn in one call.
    MeshData md;
    md.vertices.reserve(batch.billboards.size() * 4);
    for (const Billboard& bb : batch.billboards) {
      float a = bb.rotation * kDeg2Rad;
      // Half the width and half the height, turned by the rotation: at 90 degrees r points along
      // up and u along minus right.
      Vec3 r = (right * std::cos(a) + up * std::sin(a)) * (bb.size * 0.5f);
      Vec3 u = (up * std::cos(a) - right * std::sin(a)) * (bb.size * 0.5f);
      if (bb.stretch.sqrLength() > 1e-8f) {
        // A streak: long along its motion as seen from the camera, `size`
        // wide. Seen along the line to the camera, not the view axis, so a
        // streak off to the side that heads towards the camera shows its length.
        Vec3 sight = cam.position - bb.position;
        sight = sight.sqrLength() > 1e-8f ? sight.normalized() : toCam;
        // Takes away the part along the line of sight: a stretch of (3, 0, 4) seen along z leaves
        // (3, 0, 0).
        Vec3 along = bb.stretch - sight * dot(bb.stretch, sight);
        // Motion straight along the line of sight leaves no length. A tiny sideways vector keeps
        // the cross product and normalized() usable, and the streak becomes roughly a square of
        // `size`.
        if (along.sqrLength() < 1e-8f) along = right * 1e-4f;
        Vec3 across = cross(sight, along).normalized();
        r = across * (bb.size * 0.5f);
        // A stretch of 3 with size 0.2 reaches 1.5 + 0.1 = 1.6 each way, so the streak is 3.2
        // long.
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
    setBlend(batch.blend);
    // drawItem has left its last item's values in the same program, so each of them is set again.
    // The identity matrix fits because the corners are already in world space.
    litShader_->set("uModel", Mat4::identity());
    litShader_->setMat3("uNormalMat", Mat4::identity());
    litShader_->set("uColor", Color::white());
    litShader_->set("uEmission", Color{0, 0, 0, 0});
    litShader_->set("uTexOffset", Vec2{0, 0});
    litShader_->set("uTexScale", Vec2{1, 1});
    litShader_->set("uLit", 0);
    litShader_->set("uFog", 0);
    (batch.texture ? *batch.texture : *softDot_).bind(0);
    // A streak's corners can wind either way, so both sides are drawn.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    billboardMesh_->draw();
    stats_.drawCalls++;
    stats_.triangles += static_cast<long long>(md.triangleCount());
  }

  glDepthMask(GL_TRUE);
  setBlend(BlendMode::Opaque);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
}

// Draws a mesh in pixels from the top-left corner over what is already there. There is no depth
// test, so later calls cover earlier ones. Without a texture the plain white one lets the vertex
// colours through unchanged.
void Renderer::drawScreenMesh(const MeshData& mesh, const Texture* texture) {
  if (mesh.empty()) return;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  setBlend(BlendMode::Alpha);
  screenShader_->use();
  screenShader_->set("uProj", Mat4::screenOrtho(static_cast<float>(width_), static_cast<float>(height_)));
  screenShader_->set("uTex", 0);
  // The colours come with the vertices, so the shader's own tint stays neutral.
  screenShader_->set("uTint", Color::white());
  (texture ? *texture : *white_).bind(0);
  screenMesh_->update(mesh);
  screenMesh_->draw();
  stats_.drawCalls++;
  setBlend(BlendMode::Opaque);
  glEnable(GL_DEPTH_TEST);
}

// Builds one rectangle with `tint` in its vertices and passes it to drawScreenMesh. uvMin and
// uvMax choose the part of the picture that fills it.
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
  // Two triangles sharing the diagonal from the top-left to the bottom-right corner. Their winding
  // does not matter, since drawScreenMesh turns culling off.
  md.indices = {base, base + 1, base + 2, base, base + 2, base + 3};
  drawScreenMesh(md, texture);
}

}  // namespace sl
