/*
 * Batches coloured, textured triangles and draws them with one shader and one vertex buffer.
 * Between begin() and end(), triangles() collects vertices for as long as the texture stays the
 * same; a texture change, flush() or end() sends them to GL. begin() saves the GL state it changes
 * and end() puts it back, so the two must be paired. Without a shader the calls still run but draw
 * nothing.
 */
#include "platform/ui/painter.h"

#include <cstddef>
#include <stdexcept>

#include <epoxy/gl.h>

#include "platform/render/font.h"

namespace sl::ui {

namespace {

// Maps window pixels to clip space and flips y: on an 800 x 600 screen, (0, 0) becomes (-1, 1),
// the top left, and (400, 300) becomes (0, 0).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace

Painter::Painter() {
  try {
    shader_ = std::make_unique<Shader>(kVertex, kFragment);
  } catch (const std::exception& e) {
    // The constructor does not throw on this: shader_ stays null, which ok() reports, and the
    // buffer names stay 0, so the destructor skips them.
    error_ = std::string("UI shader: ") + e.what();
    return;
  }

  GLint prevVao = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Must be bound before the attribute pointers are set, as each of them records the buffer bound
  // at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(PaintVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PaintVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PaintVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PaintVertex, r)));
  glBindVertexArray(static_cast<GLuint>(prevVao));
  white_ = Texture::solid(Color::white());
}

Painter::~Painter() {
  fontTextures_.clear();
  white_.reset();
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  shader_.reset();
}

void Painter::begin(int width, int height) {
  // Closing an open pass first keeps the painter's own settings from being saved as the caller's
  // state.
  if (drawing_) end();
  // At least 1, because the vertex shader divides by the screen size.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  drawing_ = true;
  if (!shader_) return;
  wasDepth_ = glIsEnabled(GL_DEPTH_TEST);
  wasCull_ = glIsEnabled(GL_CULL_FACE);
  wasBlend_ = glIsEnabled(GL_BLEND);
  wasScissor_ = glIsEnabled(GL_SCISSOR_TEST);
  glGetIntegerv(GL_CURRENT_PROGRAM, &prevProgram_);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao_);
  glGetIntegerv(GL_VIEWPORT, prevViewport_);
  glGetIntegerv(GL_BLEND_SRC_RGB, &prevBlendSrc_);
  glGetIntegerv(GL_BLEND_DST_RGB, &prevBlendDst_);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &prevBlendSrcA_);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &prevBlendDstA_);
  // With no depth test, later triangles cover earlier ones, so call order is the stacking order.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
  // = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width_, height_);
  shader_->use();
  shader_->set("uScreen", Vec2{static_cast<float>(width_), static_cast<float>(height_)});
  shader_->set("uTex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void Painter::end() {
  if (!drawing_) return;
  // The last batch has to go out while the painter's shader, blending and viewport are still in
  // force.
  flush();
  drawing_ = false;
  if (!shader_) return;
  // begin() turned depth, culling and scissor off and blending on, so each needs undoing only if
  // it was the other way before.
  if (wasDepth_) glEnable(GL_DEPTH_TEST);
  if (wasCull_) glEnable(GL_CULL_FACE);
  if (!wasBlend_) glDisable(GL_BLEND);
  if (wasScissor_) glEnable(GL_SCISSOR_TEST);
  glBlendFuncSeparate(prevBlendSrc_, prevBlendDst_, prevBlendSrcA_, prevBlendDstA_);
  glViewport(prevViewport_[0], prevViewport_[1], prevViewport_[2], prevViewport_[3]);
  glUseProgram(static_cast<GLuint>(prevProgram_));
  glBindVertexArray(static_cast<GLuint>(prevVao_));
}

void Painter::flush() {
  // Without a shader the vertices are dropped, so the batch cannot grow from frame to frame.
  if (batch_.empty() || !shader_) {
    batch_.clear();
    return;
  }
  // The batch holds a plain pointer, so a texture must stay alive until the batch using it is
  // flushed.
  Texture* t = batchTexture_ ? batchTexture_ : white_.get();
  unsigned name = t->id();
  // A texture without a GL name is replaced by white, which leaves the plain vertex colour.
  if (!name) name = white_->id();
  glBindTexture(GL_TEXTURE_2D, name);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(PaintVertex)), batch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  batch_.clear();
}

void Painter::triangles(Texture* texture, const std::vector<PaintVertex>& vertices) {
  if (!drawing_ || vertices.empty()) return;
  if (texture != batchTexture_) {
    // Pending vertices belong to the old texture and must be drawn before the switch; this also
    // keeps the drawing order.
    flush();
    batchTexture_ = texture;
  }
  batch_.insert(batch_.end(), vertices.begin(), vertices.end());
}

void Painter::quad(const Rect& r, Texture* texture, Color c, const Rect& uv) {
  const PaintVertex a{r.x, r.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
  const PaintVertex b{r.xMax(), r.y, uv.xMax(), uv.y, c.r, c.g, c.b, c.a};
  const PaintVertex d{r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), c.r, c.g, c.b, c.a};
  const PaintVertex e{r.x, r.yMax(), uv.x, uv.yMax(), c.r, c.g, c.b, c.a};
  // Two triangles sharing the diagonal from top left (a) to bottom right (d).
  triangles(texture, {a, b, d, a, d, e});
}

Texture* Painter::fontTexture(const Font& font) {
  // The painter owns the texture and keeps it until it is destroyed, so the returned pointer stays
  // valid that long.
  auto& slot = fontTextures_[&font];
  if (!slot) slot = Texture::fromImage(font.atlasImage(), TextureOptions::screen());
  return slot.get();
}

}  // namespace sl::ui
