#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>

namespace platform {

class Shader;

// Where the 3-D pass draws when it is not drawn straight into the window:
// a colour and depth framebuffer at a fraction of the window's size, its
// edges smoothed by an FXAA-like filter (luma contrast finds an edge and
// its direction; the pixel blends with its neighbour across the edge by how
// much it stands out), then stretched over the window. The HUD is drawn
// afterwards into the window itself, at full size.
class SceneTarget {
 public:
  SceneTarget();
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // False when the driver refuses the framebuffer (known after bind):
  // then the 3-D pass goes straight into the window.
  bool ok() const { return ok_; }
  // Binds the target, made `size` pixels if it is not already.
  void bind(glm::ivec2 size);
  glm::ivec2 size() const { return size_; }
  // Draws the target over the whole default framebuffer of `window` pixels.
  void present(glm::ivec2 window, bool edgeFilter);

 private:
  std::unique_ptr<Shader> shader_;
  GLuint framebuffers_[2] = {}, colours_[2] = {};  // the pass, and its filtered copy
  GLuint depth_ = 0, emptyVao_ = 0;
  glm::ivec2 size_{0};
  bool ok_ = false;
  bool warned_ = false;
};

}  // namespace platform
