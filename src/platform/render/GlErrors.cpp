/*
 * Empties OpenGL's error flags and logs each pair of error code and place the first time it
 * appears, remembering pairs until reset().
 */
#include "platform/render/GlErrors.h"

#include <epoxy/gl.h>

#include <set>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace platform {
namespace {
std::set<std::pair<GLenum, std::string>>& told() {
  static std::set<std::pair<GLenum, std::string>> seen;
  return seen;
}

const char* nameOf(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "invalid enum";
    case GL_INVALID_VALUE: return "invalid value";
    case GL_INVALID_OPERATION: return "invalid operation";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "invalid framebuffer operation";
    case GL_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
  }
}
}  // namespace

void GlErrors::check(const char* where) {
  // Each glGetError() call clears one flag; stopping early would blame a leftover error on the
  // next place checked.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    // `second` is true only when the pair was newly inserted.
    if (told().emplace(error, where).second) Log::line("GL error in {}: {} (0x{:04x})", where, nameOf(error), error);
  }
}

void GlErrors::reset() { told().clear(); }

}  // namespace platform
