/*
 * Makes an OpenGL 3.3 core context without a window and gives it a framebuffer of its own to draw
 * into. The constructor goes from display to config, context, making it current and then the
 * targets, as each step needs the one before. GL calls act on whichever context is current, so the
 * destructor and resize make this one current before they touch the targets.
 */
#include "platform/render/offscreen_context.h"

#include <algorithm>
#include <stdexcept>

#include <epoxy/egl.h>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/gl_lifetime.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace sl {

OffscreenContext::OffscreenContext(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  // Asked with EGL_NO_DISPLAY because this is a client extension, known before there is a display.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    throw std::runtime_error("EGL has no surfaceless platform");
  EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY) throw std::runtime_error("no EGL surfaceless display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(dpy, &major, &minor)) throw std::runtime_error("eglInitialize failed");
  display_ = dpy;
  // The bound API decides what kind of context eglCreateContext makes; EGL's default is OpenGL ES.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    eglTerminate(dpy);
    throw std::runtime_error("EGL cannot bind OpenGL");
  }
  // The colour sizes are minimums for choosing a config. The picture's real format comes from the
  // renderbuffers in createTargets.
  const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Surfaceless contexts need no surface type; fall back to no config at all.
  if (!eglChooseConfig(dpy, configAttrs, &config, 1, &count) || count == 0) config = EGL_NO_CONFIG_KHR;
  const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                             EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttrs);
  if (ctx == EGL_NO_CONTEXT) {
    eglTerminate(dpy);
    throw std::runtime_error("EGL could not create a GL 3.3 core context");
  }
  context_ = ctx;
  if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    // The destructor does not run when the constructor throws, so the context is destroyed by hand
    // here.
    eglDestroyContext(dpy, ctx);
    eglTerminate(dpy);
    throw std::runtime_error("EGL could not make the context current");
  }
  // Comes after the context is current and before the first GL object is made; the destructor
  // hands the same number back.
  generation_ = gl_lifetime::begin();
  createTargets();
}

OffscreenContext::~OffscreenContext() {
  auto dpy = static_cast<EGLDisplay>(display_);
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
  destroyTargets();
  gl_lifetime::end(generation_);
  // Released first, because EGL puts off destroying a context that is still current.
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(dpy, static_cast<EGLContext>(context_));
  // The display is shared by every context of the process; EGL counts
  // initialisations only once, so it is left initialised.
}

std::unique_ptr<OffscreenContext> OffscreenContext::tryCreate(int width, int height) {
  try {
    return std::make_unique<OffscreenContext>(width, height);
  } catch (const std::exception& e) {
    Log::error(std::string("Offscreen rendering is not available: ") + e.what());
    return nullptr;
  }
}

void OffscreenContext::createTargets() {
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Depth and stencil share one packed buffer, hence the combined attachment point below.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("offscreen framebuffer is incomplete");
  glViewport(0, 0, width_, height_);
}

void OffscreenContext::destroyTargets() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second call delete nothing.
  fbo_ = color_ = depth_ = 0;
}

void OffscreenContext::makeCurrent() {
  eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                 static_cast<EGLContext>(context_));
}

void OffscreenContext::bindFramebuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // The viewport belongs to the context, not to the framebuffer, so binding alone would keep the
  // size of the target drawn before.
  glViewport(0, 0, width_, height_);
}

void OffscreenContext::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Compared after clamping, so asking for 0 by 0 on a 1 by 1 target does nothing.
  if (width == width_ && height == height_) return;
  makeCurrent();
  destroyTargets();
  // Must be set before createTargets, which sizes the buffers from these members. The old picture
  // is not carried over.
  width_ = width;
  height_ = height;
  createTargets();
}

}  // namespace sl
