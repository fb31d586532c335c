/*
 * Builds a GLSL program from two sources and sets its uniforms by name. A failed compile or link
 * is logged and leaves the program at 0, which ok() reports. The setters write to whichever
 * program is in use, so call use() before them.
 */
#include "platform/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {
// Returns 0 after logging on failure. The buffer holds at least one zeroed char, so an empty log
// still prints as an empty string.
GLuint compile(const char* name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint done = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (done) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  Log::line("Shader {} ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
            text.data());
  glDeleteShader(shader);
  return 0;
}
}  // namespace

// Both stages are compiled even if the first fails, so one run reports the errors of both.
Shader::Shader(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (vertex && fragment) {
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
      char text[1024] = {};
      glGetProgramInfoLog(program_, sizeof text, nullptr, text);
      Log::line("Shader {} does not link: {}", name, text);
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // A shader attached to a program is only marked here and goes when the program does.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
}

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

// A missing uniform is cached as -1, which glUniform silently ignores. Equal text at another
// address just gets its own entry, but a reused buffer would find the old name's location.
GLint Shader::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it == locations_.end()) it = locations_.emplace(uniform, glGetUniformLocation(program_, uniform)).first;
  return it->second;
}

void Shader::set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
void Shader::set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
void Shader::set(const char* uniform, const glm::vec2& value) {
  glUniform2fv(location(uniform), 1, glm::value_ptr(value));
}
void Shader::set(const char* uniform, const glm::vec3& value) {
  glUniform3fv(location(uniform), 1, glm::value_ptr(value));
}
void Shader::set(const char* uniform, const glm::vec4& value) {
  glUniform4fv(location(uniform), 1, glm::value_ptr(value));
}
// Not transposed: glm stores matrices by column, as GL expects.
void Shader::set(const char* uniform, const glm::mat4& value) {
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace platform
