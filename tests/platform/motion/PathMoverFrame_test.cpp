#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/PathMover.h"

using namespace platform;

namespace {
// A path given in a frame's local space (a walk into a bus) is followed
// wherever the frame stands when the walk happens.
TEST(PathMoverFrame, WaypointsRideWithTheFrame) {
  Engine::reset();
  SceneObject& bus = SceneObject::create("bus");
  SceneObject& figure = SceneObject::create("figure");
  auto& mover = figure.add<PathMover>();
  mover.speed = 2.0f;
  mover.frame = &bus.transform();
  const Path path{{{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -2.0f}}};
  mover.setPath(&path);
  bus.transform().setPosition({100.0f, 0.0f, 50.0f});
  bus.transform().setRotation(fromHeading(90.0f));  // local -Z now points along world +X
  figure.transform().setPosition(bus.transform().position());
  int arrived = 0;
  mover.addEvent(1, [&arrived] { ++arrived; });
  mover.startMove();
  for (int i = 0; i < 180 && mover.isMoving(); ++i) Engine::get().frame(1.0f / 60.0f);
  EXPECT_EQ(arrived, 1);
  const glm::vec3 end = figure.transform().position();
  const glm::vec3 expected = bus.transform().localToWorld() * glm::vec4(1.0f, 0.0f, -2.0f, 1.0f);
  EXPECT_NEAR(end.x, expected.x, 1e-3f);
  EXPECT_NEAR(end.z, expected.z, 1e-3f);
  EXPECT_NEAR(expected.x, 102.0f, 1e-3f);  // two metres ahead of the turned bus
  Engine::reset();
}
}  // namespace
