#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <unordered_map>
#include "platform/render/GlCounters.h"

namespace platform {

// One linked GLSL program and its uniform locations. A program that fails to
// build logs its compiler's message once and draws nothing.
class Shader {
 public:
  Shader(const char* name, const char* vertexSource, const char* fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  bool ok() const { return program_ != 0; }
  void use() const { counted::glUseProgram(program_); }

  void set(const char* uniform, float value);
  void set(const char* uniform, int value);
  void set(const char* uniform, const glm::vec2& value);
  void set(const char* uniform, const glm::vec3& value);
  void set(const char* uniform, const glm::vec4& value);
  void set(const char* uniform, const glm::mat4& value);

 private:
  GLint location(const char* uniform);

  GLuint program_ = 0;
  std::unordered_map<const char*, GLint> locations_;  // keyed by the literal's address
};

}  // namespace platform
