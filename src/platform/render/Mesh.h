#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace platform {

// Triangles made in code. Shared between renderers; the GL copy is made on
// first draw.
class Mesh {
 public:
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec3 color{1.0f};  // per-vertex tint, for compound models
  };
  std::vector<Vertex> vertices;
  std::vector<unsigned> indices;
  // The same shape in fewer triangles (perhaps with a coarser one of its
  // own), drawn instead where it strays from this one by under a pixel;
  // `distantError` is how far it strays, in this mesh's units.
  std::shared_ptr<Mesh> distant;
  float distantError = 0.0f;

  static std::shared_ptr<Mesh> box(glm::vec3 size);
  static std::shared_ptr<Mesh> plane(glm::vec2 size, glm::vec2 uvRepeat = glm::vec2(1.0f));
  static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 16);
  static std::shared_ptr<Mesh> sphere(float radius, int segments = 12);
  static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 12);
  // A flat ribbon of `width` along a polyline, uv.y running with the length.
  static std::shared_ptr<Mesh> ribbon(const std::vector<glm::vec3>& line, float width, float uvPerUnit = 0.1f);
  // Appends another mesh moved by `transform`, tinted; the distant shapes
  // are appended alike.
  void append(const Mesh& other, const glm::mat4& transform, glm::vec3 tint = glm::vec3(1.0f));
  // Grown a part at a time, a mesh's arrays hold up to twice the room they
  // need: one kept for the run is handed over without it (distant shapes too).
  void shrinkToFit();

 private:
  void appendTriangles(const Mesh& other, const glm::mat4& transform, glm::vec3 tint);
};

}  // namespace platform
