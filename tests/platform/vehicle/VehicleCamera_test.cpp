#include "platform/vehicle/VehicleCamera.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "vehicle_fixture.h"

using namespace platform;
using namespace vehicle_test;

namespace {

class VehicleCameraTest : public VehicleTest {
 protected:
  VehicleCamera& makeCamera() {
    SceneObject& o = SceneObject::create("Driving Camera");
    auto& cam = o.add<VehicleCamera>();
    cam.target = &bus->object();
    return cam;
  }
  // The camera in the bus's frame, relative to its body box centre.
  glm::vec3 cameraInBus(const VehicleCamera& cam) const {
    const Transform& t = bus->transform();
    return glm::inverse(t.rotation()) * (cam.transform().position() - t.position() - t.rotation() * glm::vec3(0, 2.2f, 0));
  }
  static bool insideBody(glm::vec3 local) {
    return std::abs(local.x) < 1.25f && std::abs(local.y) < 1.5f && std::abs(local.z) < 5.0f;
  }
};

TEST_F(VehicleCameraTest, SitsBehindAndAboveLookingAtTheBus) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  steps(2);
  const glm::vec3 local = glm::inverse(bus->transform().rotation()) *
                          (cam.transform().position() - bus->transform().position());
  EXPECT_NEAR(local.z, cam.distance, 0.05f);  // behind is +Z
  EXPECT_NEAR(local.y, cam.height, 0.05f);
  const glm::vec3 toBus = glm::normalize(bus->transform().position() - cam.transform().position());
  EXPECT_GT(glm::dot(cam.transform().forward(), toBus), 0.95f);
}

TEST_F(VehicleCameraTest, NeverEntersTheBusOnASharpTurn) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  cam.distance = 4.0f;  // close enough that a lagging swing would cut through the body
  cam.height = 1.0f;
  cam.turnSpeed = 0.5f;
  drive(1, 0, 0, 100);
  bool entered = false;
  for (int i = 0; i < 400; ++i) {
    drive(0.6f, i < 200 ? 1.0f : -1.0f, 0, 1);
    entered = entered || insideBody(cameraInBus(cam));
  }
  EXPECT_FALSE(entered);
}

TEST_F(VehicleCameraTest, CatchesUpBehindAfterTheTurn) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  drive(0.6f, 1, 0, 150);
  drive(0, 0, 1, 300);
  const glm::vec3 local = cameraInBus(cam);
  EXPECT_GT(local.z, cam.distance * 0.95f);
}

}  // namespace
