/*
 * Gives tests a GL 3.3 core context without a window, plus a framebuffer of a chosen size to draw
 * into and read pixels from. The constructor stops at the first step that fails and leaves the
 * reason in error_. The destructor undoes only the steps whose handles were stored.
 */
#include "offscreen_gl.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace sl::test {

OffscreenGl::OffscreenGl(int width, int height) : w_(width), h_(height) {
  EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
    error_ = "no EGL display";
    return;
  }
  display_ = dpy;
  // EGL creates OpenGL ES contexts by default, so desktop GL has to be bound before
  // eglCreateContext.
  eglBindAPI(EGL_OPENGL_API);
  // The surface type defaults to window, which a surfaceless display may not offer.
  const EGLint cfgAttr[] = {EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                            EGL_RED_SIZE, 8, EGL_NONE};
  EGLConfig cfg;
  EGLint n = 0;
  if (!eglChooseConfig(dpy, cfgAttr, &cfg, 1, &n) || n == 0) {
    error_ = "no EGL config";
    return;
  }
  const EGLint ctxAttr[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, cfg, EGL_NO_CONTEXT, ctxAttr);
  if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    error_ = "no GL 3.3 context";
    return;
  }
  context_ = ctx;
  // With no surface there is no default framebuffer to draw to, so a renderbuffer takes its place.
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w_, h_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok_) error_ = "framebuffer incomplete";
  glViewport(0, 0, w_, h_);
}

OffscreenGl::~OffscreenGl() {
  if (context_) {
    // Deleting GL objects needs their context current, so this comes before it is released.
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colour_);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  if (display_) eglTerminate(display_);
}

void OffscreenGl::clear(Color c) {
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void OffscreenGl::read(int x, int y, std::uint8_t out[4]) const {
  glFinish();
  // GL counts rows from the bottom and callers from the top: with a height of 100, y = 0 reads row
  // 99.
  glReadPixels(x, h_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

}  // namespace sl::test
