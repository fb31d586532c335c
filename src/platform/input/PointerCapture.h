#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace platform {

class UiElement;

// Follows the one pointer that went down on an element (the element is the
// topmost that blocks the pointer there) until that pointer is lifted, so
// each on-screen control keeps its own finger while others touch elsewhere.
class PointerCapture {
 public:
  // Call once a frame; true while the element holds a pointer.
  bool update(const UiElement& element);
  bool held() const { return id_.has_value(); }
  // Where the held pointer is, in canvas points.
  glm::vec2 point() const { return point_; }
  void release() { id_.reset(); }

 private:
  std::optional<int> id_;
  glm::vec2 point_{0.0f};
};

}  // namespace platform
