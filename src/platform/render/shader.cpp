/*
 * Compiles a vertex and a fragment source, links them into one GL program and sends uniform values
 * to it. The constructor either leaves a linked program or throws with the driver's log. The
 * setters share a name-to-location cache and write to whichever program is current, so use() has
 * to come before them.
 */
#include "platform/render/shader.h"

#include <stdexcept>
#include <vector>

#include "platform/render/gl.h"

namespace sl {

static GLuint compile(GLenum kind, const std::string& src) {
  GLuint s = glCreateShader(kind);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra zeroed byte keeps the log a terminated string even when the driver reports length
    // 0.
    std::vector<char> log(static_cast<std::size_t>(len) + 1, 0);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log.data());
  }
  return s;
}

Shader::Shader(const std::string& vs, const std::string& fs) {
  GLuint v = compile(GL_VERTEX_SHADER, vs);
  GLuint f = 0;
  try {
    f = compile(GL_FRAGMENT_SHADER, fs);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the vertex shader is released
    // here.
    glDeleteShader(v);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion; GL frees them together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len) + 1, 0);
    glGetProgramInfoLog(program_, len, nullptr, log.data());
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shader program does not link: ") + log.data());
  }
}

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

void Shader::use() const { glUseProgram(program_); }

int Shader::location(const std::string& name) const {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, name.c_str());
  // A name that is not found is cached as -1 too, and glUniform calls ignore that location.
  locations_.emplace(name, loc);
  return loc;
}

void Shader::set(const std::string& n, int v) const { glUniform1i(location(n), v); }
void Shader::set(const std::string& n, float v) const { glUniform1f(location(n), v); }
void Shader::set(const std::string& n, Vec2 v) const { glUniform2f(location(n), v.x, v.y); }
void Shader::set(const std::string& n, Vec3 v) const { glUniform3f(location(n), v.x, v.y, v.z); }
void Shader::set(const std::string& n, Color c) const { glUniform4f(location(n), c.r, c.g, c.b, c.a); }
void Shader::set(const std::string& n, const Mat4& m) const {
  glUniformMatrix4fv(location(n), 1, GL_FALSE, m.m);
}
void Shader::setMat3(const std::string& n, const Mat4& m) const {
  // Takes the first three floats of each column of four, so r[3] is m.m[4] and m.m[3] is skipped.
  float r[9] = {m.m[0], m.m[1], m.m[2], m.m[4], m.m[5], m.m[6], m.m[8], m.m[9], m.m[10]};
  glUniformMatrix3fv(location(n), 1, GL_FALSE, r);
}

}  // namespace sl
