#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Sprite;
}

// A small canvas for pictures painted in code (adverts, promotion cards):
// filled shapes with soft one-pixel edges, in pixels with y down.
class Painter {
 public:
  Painter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  void gradient(glm::vec4 top, glm::vec4 bottom, float fromY, float toY);
  void rect(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float radius = 0.0f);
  void circle(glm::vec2 centre, float radius, glm::vec4 colour);
  void polygon(const std::vector<glm::vec2>& points, glm::vec4 colour);
  void star(glm::vec2 centre, float radius, glm::vec4 colour);

  std::shared_ptr<platform::Sprite> sprite(const std::string& name) const;

 private:
  // Blends `colour` over the pixels of the box by the coverage the shape gives.
  template <class Coverage>
  void paint(glm::vec2 min, glm::vec2 max, glm::vec4 colour, Coverage coverage);

  int width_, height_;
  std::vector<glm::vec4> pixels_;
};
