#pragma once
#include <epoxy/gl.h>

#include <utility>

namespace platform {

// What the frames ask of GL, counted where they ask it: draw calls, and the
// state changes around them (programs, textures, vertex arrays, targets and
// switches), each of which a software driver pays for. The renderer's GL
// calls of those kinds go through `counted::` below.
struct GlCounts {
  int drawCalls = 0;
  int stateChanges = 0;
};

class GlCounters {
 public:
  static void draw() { ++counts_.drawCalls; }
  static void stateChange() { ++counts_.stateChanges; }
  // What was counted since the last take (main thread only, as GL is).
  static GlCounts take() { return std::exchange(counts_, {}); }

 private:
  inline static GlCounts counts_;
};

// Each is the GL call of the same name, counted. (epoxy makes every GL name
// a macro, so these are declared and forward under its names.)
namespace counted {
inline void glUseProgram(GLuint program) {
  GlCounters::stateChange();
  ::glUseProgram(program);
}
inline void glBindTexture(GLenum target, GLuint texture) {
  GlCounters::stateChange();
  ::glBindTexture(target, texture);
}
inline void glBindVertexArray(GLuint array) {
  GlCounters::stateChange();
  ::glBindVertexArray(array);
}
inline void glBindFramebuffer(GLenum target, GLuint framebuffer) {
  GlCounters::stateChange();
  ::glBindFramebuffer(target, framebuffer);
}
inline void glEnable(GLenum cap) {
  GlCounters::stateChange();
  ::glEnable(cap);
}
inline void glDisable(GLenum cap) {
  GlCounters::stateChange();
  ::glDisable(cap);
}
inline void glBlendFunc(GLenum source, GLenum destination) {
  GlCounters::stateChange();
  ::glBlendFunc(source, destination);
}
inline void glDepthMask(GLboolean on) {
  GlCounters::stateChange();
  ::glDepthMask(on);
}
inline void glDepthFunc(GLenum test) {
  GlCounters::stateChange();
  ::glDepthFunc(test);
}
inline void glCullFace(GLenum face) {
  GlCounters::stateChange();
  ::glCullFace(face);
}
inline void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  GlCounters::draw();
  ::glDrawArrays(mode, first, count);
}
inline void glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
  GlCounters::draw();
  ::glDrawArraysInstanced(mode, first, count, instances);
}
inline void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  GlCounters::draw();
  ::glDrawElements(mode, count, type, indices);
}
inline void glDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base) {
  GlCounters::draw();
  ::glDrawElementsBaseVertex(mode, count, type, indices, base);
}
}  // namespace counted

}  // namespace platform
