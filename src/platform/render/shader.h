#pragma once
// A linked GL program from vertex and fragment source, with uniform setters
// that look locations up once and skip names the program does not use.
#include <string>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/render/mat4.h"

namespace sl {

class Shader {
 public:
  // Throws std::runtime_error with the compiler's or linker's log.
  Shader(const std::string& vertexSource, const std::string& fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void use() const;
  unsigned id() const { return program_; }
  int location(const std::string& name) const;

  void set(const std::string& name, int v) const;
  void set(const std::string& name, float v) const;
  void set(const std::string& name, Vec2 v) const;
  void set(const std::string& name, Vec3 v) const;
  void set(const std::string& name, Color c) const;
  void set(const std::string& name, const Mat4& m) const;
  // Upper-left 3x3 of m.
  void setMat3(const std::string& name, const Mat4& m) const;

 private:
  unsigned program_ = 0;
  mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace sl
