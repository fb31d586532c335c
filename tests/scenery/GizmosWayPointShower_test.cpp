/*
 * Checks the shapes produced for a chain of waypoints and the scene object that displays them in
 * the debug view. The shape tests call OnDrawGizmos directly, while the drawing appears and
 * disappears as frames run. The debugView switch is static and outlives a test, so TearDown turns
 * it off.
 */
#include "scenery/GizmosWayPointShower.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

using Kind = GizmosWayPointShower::Gizmo::Kind;

class GizmosTest : public FrameTest {
 protected:
  void TearDown() override {
    GizmosWayPointShower::debugView = false;
    FrameTest::TearDown();
  }
  // Places the points 10 apart along X as children of one parent, and adds the component once they
  // all exist.
  GizmosWayPointShower& chain(int points) {
    auto& parent = SceneObject::create("WayPoints");
    for (int i = 0; i < points; ++i) {
      SceneObject::create("wp" + std::to_string(i), &parent).transform().setLocalPosition({i * 10.0f, 0.0f, 0.0f});
    }
    return parent.add<GizmosWayPointShower>();
  }
};

TEST_F(GizmosTest, LinesThenFirstCyanLastGreenCubesBetween) {
  auto& shower = chain(4);
  shower.GizmosColor = {1.0f, 0.5f, 0.0f, 1.0f};
  const auto shapes = shower.OnDrawGizmos();
  // Four points give three joining lines and four markers, so the markers start at index 3.
  ASSERT_EQ(shapes.size(), 7u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shapes[i].kind, Kind::Line);
    EXPECT_EQ(shapes[i].from, glm::vec3(i * 10.0f, 0, 0));
    EXPECT_EQ(shapes[i].to, glm::vec3((i + 1) * 10.0f, 0, 0));
  }
  EXPECT_EQ(shapes[3].kind, Kind::Sphere);
  EXPECT_EQ(shapes[3].color, glm::vec4(0, 1, 1, 1));
  EXPECT_EQ(shapes[4].kind, Kind::Cube);
  EXPECT_EQ(shapes[4].color, shower.GizmosColor);
  EXPECT_EQ(shapes[5].kind, Kind::Cube);
  EXPECT_EQ(shapes[6].kind, Kind::Sphere);
  EXPECT_EQ(shapes[6].color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(shapes[6].size, 1.0f);
}

TEST_F(GizmosTest, OneChildIsOneCyanSphere) {
  const auto shapes = chain(1).OnDrawGizmos();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, Kind::Sphere);
  // A single point is both first and last; the first point's cyan wins over the last one's green.
  EXPECT_EQ(shapes[0].color, glm::vec4(0, 1, 1, 1));
}

TEST_F(GizmosTest, BuildsADrawingOnlyInTheDebugView) {
  chain(3);
  frames(2);
  EXPECT_EQ(SceneObject::find("WayPoints gizmos"), nullptr);
  GizmosWayPointShower::debugView = true;
  frames(1);
  SceneObject* drawing = SceneObject::find("WayPoints gizmos");
  ASSERT_NE(drawing, nullptr);
  auto* renderer = drawing->get<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->mesh->vertices.empty());
  // The drawing must not become a child of the waypoint parent, or the count would be 4 and the
  // chain would gain a point.
  EXPECT_EQ(SceneObject::find("WayPoints")->transform().children().size(), 3u) << "not a waypoint";
  GizmosWayPointShower::debugView = false;
  // One frame with the switch off is enough to remove the drawing.
  frames(1);
  EXPECT_EQ(SceneObject::find("WayPoints gizmos"), nullptr);
}

}  // namespace
