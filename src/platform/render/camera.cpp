/*
 * Turns the camera's fields into the CameraView the renderer draws with, and converts points
 * between world space and screen pixels. The two conversions mirror each other's viewport
 * arithmetic, so a change in one needs the same change in the other. worldToScreen keeps its
 * matrix in projection_ between calls, while screenToWorld works from the fields each time. The
 * shake enters only through view(), so converted points follow the unshaken transform.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace sl {

namespace {
Vec2 screenSize() {
  if (RenderSystem* rs = RenderSystem::current()) return {static_cast<float>(rs->width()), static_cast<float>(rs->height())};
  return {1280, 720};
}
}  // namespace

Camera* Camera::main() {
  if (!Engine::hasCurrent()) return nullptr;
  // Asked many times a frame: the engine's list of cameras is short, a walk
  // of the scene for the tag is not.
  return Engine::current().firstOf<Camera>(
      [](const Camera& c) { return c.enabled() && c.object().tag() == "MainCamera"; });
}

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  if (shakeOffset.sqrLength() > 0 || shakeTurn.sqrLength() > 0) {
    // The offset uses the rotation before the turn is applied, so it runs along the camera's
    // undisturbed axes. Swapping these two lines would make the turn bend the offset.
    v.position = v.position + v.rotation * shakeOffset;
    v.rotation = v.rotation * Quat::euler(shakeTurn);
  }
  v.fieldOfView = fieldOfView;
  v.nearPlane = nearClip;
  v.farPlane = farClip;
  // A value outside 1..3 draws the sky.
  v.clear = clearMode == 1   ? CameraView::Clear::Color
            : clearMode == 2 ? CameraView::Clear::DepthOnly
            : clearMode == 3 ? CameraView::Clear::Nothing
                             : CameraView::Clear::Sky;
  v.clearColor = clearColor;
  v.viewportX = viewportPosition.x;
  v.viewportY = viewportPosition.y;
  v.viewportW = viewportSize.x;
  v.viewportH = viewportSize.y;
  return v;
}

Vec3 Camera::worldToScreen(Vec3 world) const {
  Vec2 s = screenSize();
  float vw = s.x * viewportSize.x, vh = s.y * viewportSize.y;
  Projection& p = projection_;
  // The added 1 keeps a transform whose version is 0 from matching the empty cache.
  const unsigned long long version = transform().version() + 1;
  // The viewport's position is not compared, because it is only added after the projection; its
  // size is, through vw and vh.
  if (p.version != version || p.fov != fieldOfView || p.nearClip != nearClip || p.farClip != farClip ||
      p.width != vw || p.height != vh) {
    p = {version, fieldOfView, nearClip, farClip, vw, vh, transform().position(), transform().forward(), {}};
    Mat4 proj = Mat4::perspective(fieldOfView, vw / std::max(1.0f, vh), nearClip, farClip);
    Mat4 view = Mat4::view(p.position, transform().rotation());
    p.viewProjection = proj * view;
  }
  Vec3 ndc = p.viewProjection.transformPoint(world);
  // Negative for a point behind the camera. x and y are still filled in then, so callers check z
  // before placing a label.
  float dist = dot(world - p.position, p.forward);
  // With a full 1280 x 720 viewport, ndc (0.5, 0.5) gives x = 0.75 * 1280 = 960 and yUp = 540,
  // returned as 180 from the top.
  float x = s.x * viewportPosition.x + (ndc.x * 0.5f + 0.5f) * vw;
  float yUp = s.y * viewportPosition.y + (ndc.y * 0.5f + 0.5f) * vh;
  return {x, s.y - yUp, dist};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
  Vec2 s = screenSize();
  float vw = s.x * viewportSize.x, vh = s.y * viewportSize.y;
  // Undoes the mapping of worldToScreen: pixel 960 of 1280 gives 0.75 * 2 - 1 = 0.5.
  float nx = ((screen.x - s.x * viewportPosition.x) / vw) * 2 - 1;
  float ny = (((s.y - screen.y) - s.y * viewportPosition.y) / vh) * 2 - 1;
  // Half the view's height at distance 1, about 0.577 for 60 degrees.
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float aspect = vw / std::max(1.0f, vh);
  // A point at distance z along the forward, offset in the camera's plane.
  Vec3 local{nx * t * aspect * screen.z, ny * t * screen.z, screen.z};
  return transform().position() + transform().rotation() * local;
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("depth", &Camera::depth)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("clearMode", &Camera::clearMode)
      .field("clearColor", &Camera::clearColor)
      .field("viewportPosition", &Camera::viewportPosition)
      .field("viewportSize", &Camera::viewportSize)
      .field("debugView", &Camera::debugView);
}

}  // namespace sl
