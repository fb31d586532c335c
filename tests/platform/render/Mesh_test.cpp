/*
 * Checks the mesh factories and the joining of meshes without drawing anything. A table of shapes
 * is tested for exact vertex and index counts, and expectConsistent then verifies normals, index
 * range and winding; the tests of append and of the coarser distant shapes reuse that helper. The
 * remaining tests look at sizes, texture coordinates, the corner of a ribbon, and how compounds
 * and copies carry their distant shape along.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

using platform::Mesh;

namespace {
struct Shape {
  const char* name;
  // A function and not a finished mesh, so the shape is built inside the test and not while the
  // suite is being registered.
  std::function<std::shared_ptr<Mesh>()> make;
  std::size_t vertices, indices;
};

// Every triangle's winding agrees with its vertex normals (front faces CCW).
void expectConsistent(const Mesh& mesh) {
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const auto& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  // Has to stop the check on failure, because the loop below uses these indices to reach into the
  // vertices.
  for (unsigned i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const auto& a = mesh.vertices[mesh.indices[t]];
    const auto& b = mesh.vertices[mesh.indices[t + 1]];
    const auto& c = mesh.vertices[mesh.indices[t + 2]];
    // The cross product points to the side from which a, b, c run counter-clockwise, so a positive
    // dot product with the summed normals means the winding faces outwards with them.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-6f) continue;  // pole slivers
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
  }
}
}  // namespace

class MeshShapes : public testing::TestWithParam<Shape> {};

TEST_P(MeshShapes, CountsNormalsAndWinding) {
  const auto mesh = GetParam().make();
  EXPECT_EQ(mesh->vertices.size(), GetParam().vertices);
  EXPECT_EQ(mesh->indices.size(), GetParam().indices);
  expectConsistent(*mesh);
}

// The counts are written as products to show their origin. A box has 6 faces of 4 vertices and 6
// indices, so 24 and 36. Around a circle 8 segments take 9 vertices, the last repeating the first
// position so that the texture can close; the sphere is then 5 rings of 9, with 4 bands of 8 quads
// between them.
INSTANTIATE_TEST_SUITE_P(
    Factories, MeshShapes,
    testing::Values(Shape{"box",
                          [] {
                            return Mesh::box({2, 1, 3});
                          },
                          24, 36},
                    Shape{"plane",
                          [] {
                            return Mesh::plane({4, 2});
                          },
                          4, 6},
                    Shape{"cylinder", [] { return Mesh::cylinder(0.5f, 2.0f, 8); }, 2 * 9 + 2 * 9, 8 * 6 + 2 * 8 * 3},
                    Shape{"sphere", [] { return Mesh::sphere(1.0f, 8); }, 5 * 9, 4 * 8 * 6},
                    Shape{"capsule", [] { return Mesh::capsule(0.5f, 2.0f, 8); }, 6 * 9, 5 * 8 * 6},
                    Shape{"ribbon",
                          [] {
                            // Three points give three left and right pairs, so 6 vertices, and the
                            // two segments between them give 2 quads of 6 indices.
                            return Mesh::ribbon({{0, 0, 0}, {0, 0, -5}, {5, 0, -5}}, 2.0f);
                          },
                          6, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, BoxAndCapsuleKeepTheirSize) {
  const auto extent = [](const Mesh& mesh) {
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return hi - lo;
  };
  const glm::vec3 box = extent(*Mesh::box({2, 1, 3}));
  EXPECT_FLOAT_EQ(box.x, 2.0f);
  EXPECT_FLOAT_EQ(box.y, 1.0f);
  EXPECT_FLOAT_EQ(box.z, 3.0f);
  const glm::vec3 capsule = extent(*Mesh::capsule(0.5f, 3.0f));
  // The height passed to a capsule includes its round ends: 3 stays 3 and does not become 3 + 2 *
  // 0.5 = 4.
  EXPECT_NEAR(capsule.y, 3.0f, 1e-5f);
  EXPECT_NEAR(capsule.x, 1.0f, 1e-5f);
  const glm::vec3 cylinder = extent(*Mesh::cylinder(0.5f, 2.0f));
  EXPECT_NEAR(cylinder.y, 2.0f, 1e-5f);
}

TEST(Mesh, PlaneRepeatsItsTexture) {
  const auto plane = Mesh::plane({10, 10}, {5, 2});
  glm::vec2 top(0.0f);
  for (const auto& v : plane->vertices) top = glm::max(top, v.uv);
  EXPECT_EQ(top, glm::vec2(5, 2));
}

TEST(Mesh, RibbonKeepsItsWidthSquareToEverySegment) {
  // Straight, then a right-angle turn: each edge stays width/2 off the centre line.
  const std::vector<glm::vec3> line{{0, 0, 0}, {0, 0, -10}, {10, 0, -10}};
  const float width = 4.0f;
  const auto ribbon = Mesh::ribbon(line, width, 0.5f);
  ASSERT_EQ(ribbon->vertices.size(), 6u);
  EXPECT_NEAR(glm::distance(ribbon->vertices[0].position, ribbon->vertices[1].position), width, 1e-4f);
  // The corner pair sits on the mitre: width/2 from the first segment's line (x = 0) and the second's (z = -10).
  for (int side = 0; side < 2; ++side) {
    // Vertices 2 and 3 belong to the middle point (0, 0, -10). With width 4 both lie at x = 2 or
    // -2 and at z = -8 or -12.
    const glm::vec3 p = ribbon->vertices[2 + side].position;
    EXPECT_NEAR(std::abs(p.x), width / 2, 1e-4f);
    EXPECT_NEAR(std::abs(p.z + 10.0f), width / 2, 1e-4f);
  }
  // Vertex 4 is at the end of the line, 10 + 10 = 20 long, and at 0.5 repeats per unit its v is
  // 10.
  EXPECT_NEAR(ribbon->vertices[4].uv.y, 20.0f * 0.5f, 1e-4f);  // uv runs with the length
  for (const auto& v : ribbon->vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
}

TEST(Mesh, RibbonOfFewerThanTwoPointsIsEmpty) {
  EXPECT_TRUE(Mesh::ribbon({}, 1.0f)->indices.empty());
  EXPECT_TRUE(Mesh::ribbon({{1, 2, 3}}, 1.0f)->vertices.empty());
}

TEST(Mesh, AppendMovesTintsAndReindexes) {
  Mesh compound = *Mesh::box({1, 1, 1});
  const auto part = Mesh::box({1, 1, 1});
  // The scale applies first, then the move: x from -0.5 to 0.5 becomes -1 to 1, then 4 to 6. That
  // is where the lower bound of 4 below comes from.
  const glm::mat4 moved = glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {2, 1, 1});
  compound.append(*part, moved, {1, 0, 0});
  ASSERT_EQ(compound.vertices.size(), 48u);
  ASSERT_EQ(compound.indices.size(), 72u);
  // The first box takes 24 vertices and 36 indices, so index 36 is the first one of the part and
  // must be shifted by 24.
  EXPECT_EQ(compound.indices[36], 24u + part->indices[0]);
  for (std::size_t i = 24; i < 48; ++i) {
    EXPECT_GE(compound.vertices[i].position.x, 4.0f - 1e-5f);
    EXPECT_EQ(compound.vertices[i].color, glm::vec3(1, 0, 0));
  }
  expectConsistent(compound);
}

TEST(Mesh, RoundShapesHaveCoarserDistantOnesDownToFourSegments) {
  struct Round {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    float radius;
  };
  for (const Round& round :
       {Round{"sphere", Mesh::sphere(0.8f, 16), 0.8f}, Round{"cylinder", Mesh::cylinder(0.4f, 2.0f, 16), 0.4f},
        Round{"capsule", Mesh::capsule(0.3f, 1.8f, 16), 0.3f}}) {
    SCOPED_TRACE(round.name);
    int segments = 16;
    const Mesh* mesh = round.mesh.get();
    while (mesh->distant) {
      segments /= 2;
      EXPECT_LT(mesh->distant->indices.size(), mesh->indices.size());
      // The error is stored on the finer mesh and is the gap between the circle and the middle of
      // a chord of the coarser one. For the sphere of radius 0.8 going to 8 segments that is 0.8 *
      // (1 - cos(pi / 8)), about 0.061.
      EXPECT_NEAR(mesh->distantError, round.radius * (1.0f - std::cos(3.14159265f / segments)), 1e-5f);
      expectConsistent(*mesh->distant);
      mesh = mesh->distant.get();
    }
    EXPECT_EQ(segments, 4);
  }
  EXPECT_FALSE(Mesh::box({1, 1, 1})->distant);
  EXPECT_FALSE(Mesh::plane({1, 1})->distant);
  EXPECT_FALSE(Mesh::sphere(1.0f, 4)->distant);
}

TEST(Mesh, CompoundsKeepOneDistantShapeOfAllTheirParts) {
  Mesh boxes = *Mesh::box({1, 1, 1});
  boxes.append(*Mesh::box({1, 1, 1}), glm::mat4(1.0f));
  EXPECT_FALSE(boxes.distant) << "nothing round, nothing to thin out";

  Mesh compound = *Mesh::box({1, 1, 1});
  const auto ball = Mesh::sphere(1.0f, 16);
  compound.append(*ball, glm::scale(glm::translate(glm::mat4(1.0f), {0, 3, 0}), glm::vec3(2.0f)), {0, 1, 0});
  ASSERT_TRUE(compound.distant);
  // A box has no distant shape, so it enters the compound's one in full with its 36 indices, next
  // to the ball's reduced ones.
  EXPECT_EQ(compound.distant->indices.size(), 36u + ball->distant->indices.size());
  // The ball was scaled by 2, and its error grows by the same factor.
  EXPECT_FLOAT_EQ(compound.distantError, 2.0f * ball->distantError);
  EXPECT_EQ(compound.distant->vertices.back().color, glm::vec3(0, 1, 0));
  // The ball alone has two coarser steps, 8 and 4 segments, but a compound keeps a single one.
  EXPECT_FALSE(compound.distant->distant);
  expectConsistent(*compound.distant);

  // A later part lands in the distant shape too.
  compound.append(*Mesh::box({1, 1, 1}), glm::translate(glm::mat4(1.0f), {0, -3, 0}));
  EXPECT_EQ(compound.distant->indices.size(), 72u + ball->distant->indices.size());
  EXPECT_EQ(compound.indices.size(), 72u + ball->indices.size());

  // A copy shares the distant shape until it grows its own.
  Mesh copy = compound;
  copy.append(*Mesh::box({1, 1, 1}), glm::mat4(1.0f));
  EXPECT_EQ(compound.distant->indices.size(), 72u + ball->distant->indices.size());
  // Three boxes of 36 indices are now in the copy's distant shape, while the compound above still
  // counts two; append must not write through the shared pointer.
  EXPECT_EQ(copy.distant->indices.size(), 108u + ball->distant->indices.size());
}
