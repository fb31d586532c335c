/*
 * Checks the generated kerb and paving meshes by their vertices and by the side each triangle
 * faces. A wrong winding would turn a surface away from the viewer, so the tests work out facing
 * from the indices instead of relying on stored normals.
 */
#include "scenes/RoadMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The face a triangle shows, from its winding.
glm::vec3 facing(const platform::Mesh& mesh, std::size_t triangle) {
  const glm::vec3 a = mesh.vertices[mesh.indices[triangle * 3]].position;
  const glm::vec3 b = mesh.vertices[mesh.indices[triangle * 3 + 1]].position;
  const glm::vec3 c = mesh.vertices[mesh.indices[triangle * 3 + 2]].position;
  // Points to the side from which a, b, c run counter-clockwise. Its length is twice the
  // triangle's area, so a collapsed triangle gives zero.
  return glm::cross(b - a, c - a);
}

TEST(RoadMeshes, AKerbIsABlockAlongItsLineShowingItsTopAndBothFaces) {
  const auto kerb = RoadMeshes::kerb({{5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, -20.0f}}, 0.3f, 0.15f);
  int up = 0, left = 0, right = 0;
  for (const platform::Mesh::Vertex& v : kerb->vertices) {
    // A width of 0.3 around x = 5 puts the sides at 4.85 and 5.15.
    EXPECT_NEAR(std::fabs(v.position.x - 5.0f), 0.15f, 1e-4f);
    EXPECT_TRUE(std::fabs(v.position.y) < 1e-4f || std::fabs(v.position.y - 0.15f) < 1e-4f);
  }
  for (std::size_t t = 0; t < kerb->indices.size() / 3; ++t) {
    const glm::vec3 n = facing(*kerb, t);
    // Triangles without area face nowhere.
    if (glm::length(n) < 1e-6f) continue;
    up += n.y > 0.0f;
    left += n.x < 0.0f;
    right += n.x > 0.0f;
    EXPECT_GE(n.y, 0.0f) << "nothing faces down into the ground";
  }
  // One straight segment has one rectangle per side, which is two triangles.
  EXPECT_EQ(up, 2);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 2);
}

// Paving takes its texture from where it lies, so two crossing strips
// show the same texel wherever they overlap.
TEST(RoadMeshes, PavingIsTexturedByWhereItLies) {
  const auto one =
      RoadMeshes::paving({{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -10.0f}}, 10.0f, 0.025f, {0.25f, 0.0f}, {0.0f, 0.1f});
  for (const platform::Mesh::Vertex& v : one->vertices) {
    EXPECT_FLOAT_EQ(v.position.y, 0.025f);
    EXPECT_FLOAT_EQ(v.uv.x, 0.25f);
    // A vertex at z = 10 would get 1.0 wherever its strip begins.
    EXPECT_FLOAT_EQ(v.uv.y, v.position.z * 0.1f);
  }
  for (std::size_t t = 0; t < one->indices.size() / 3; ++t) EXPECT_GT(facing(*one, t).y, 0.0f);
}
}  // namespace
