#include "platform/vehicle/VehicleCamera.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/EnvGuard.h"
#include "platform/prefs/PlayerOptions.h"
#include "vehicle_fixture.h"

using namespace platform;
using namespace vehicle_test;

namespace {

namespace fs = std::filesystem;

// Cycling the view saves it: every test here keeps its options file in a
// folder of its own, never the player's.
class VehicleCameraTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    config = fs::temp_directory_path() / ("sd-camera-" + std::to_string(::getpid()));
    fs::create_directories(config / "shuttle-duty");
    EnvGuard::set("XDG_CONFIG_HOME", config.string());
    PlayerOptions::reset();
  }
  void TearDown() override {
    PlayerOptions::reset();
    Application::setHeadless(false);
    fs::remove_all(config);
    VehicleTest::TearDown();
  }
  fs::path optionsFile() const { return config / "shuttle-duty" / "options.json"; }
  std::string storedView() const {
    std::string error;
    const PlayerOptions stored = PlayerOptions::read(optionsFile().string(), error);
    EXPECT_EQ(error, "");
    return PlayerOptions::cameraViewName(stored.cameraView);
  }
  VehicleCamera& makeCamera() {
    SceneObject& o = SceneObject::create("Driving Camera");
    auto& cam = o.add<VehicleCamera>();
    cam.target = &bus->object();
    VehicleCamera::setView(VehicleCamera::View::ChaseNear);
    return cam;
  }
  // The camera in the bus's frame, relative to its body box centre.
  glm::vec3 cameraInBus(const VehicleCamera& cam) const {
    const Transform& t = bus->transform();
    return glm::inverse(t.rotation()) *
           (cam.transform().position() - t.position() - t.rotation() * glm::vec3(0, 2.2f, 0));
  }
  static bool insideBody(glm::vec3 local) {
    return std::abs(local.x) < 1.25f && std::abs(local.y) < 1.5f && std::abs(local.z) < 5.0f;
  }

  EnvGuard env{{"XDG_CONFIG_HOME"}};
  fs::path config;
};

TEST_F(VehicleCameraTest, SitsBehindAndAboveLookingAtTheBus) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  steps(2);
  const glm::vec3 local =
      glm::inverse(bus->transform().rotation()) * (cam.transform().position() - bus->transform().position());
  EXPECT_NEAR(local.z, cam.nearChase.distance, 0.05f);  // behind is +Z
  EXPECT_NEAR(local.y, cam.nearChase.height, 0.05f);
  const glm::vec3 toBus = glm::normalize(bus->transform().position() - cam.transform().position());
  EXPECT_GT(glm::dot(cam.transform().forward(), toBus), 0.95f);
}

TEST_F(VehicleCameraTest, NeverEntersTheBusOnASharpTurn) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  cam.nearChase = {4.0f, 1.0f};  // close enough that a lagging swing would cut through the body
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
  drive(0.3f, 0, 0, 300);
  const glm::vec3 local = cameraInBus(cam);
  EXPECT_GT(local.z, cam.nearChase.distance * 0.95f);
}

// The bus in front of a wall: the camera stands in front of it, never in
// or behind it, and backs out again once the wall is gone.
TEST_F(VehicleCameraTest, PullsInFrontOfAWallAndEasesBackOut) {
  makeBus();
  SceneObject& wall = SceneObject::create("Wall");
  wall.transform().setPosition({0.0f, 3.0f, 8.0f});  // across the road 3 m behind the tail
  wall.add<Collider>().size = {20.0f, 6.0f, 0.5f};
  VehicleCamera& cam = makeCamera();
  steps(3);
  const float wallFace = 8.0f - 0.25f;
  EXPECT_LT(cam.transform().position().z, wallFace - cam.probeRadius * 0.9f);
  EXPECT_GT(cam.transform().position().z, 2.0f) << "still behind the bus";
  wall.setActive(false);
  steps(1);
  const float justAfter = cam.transform().position().z;
  EXPECT_LT(justAfter, cam.nearChase.distance - 0.5f) << "eases out, does not jump";
  steps(150);
  EXPECT_NEAR(cam.transform().position().z, cam.nearChase.distance, 0.1f);
}

// A tree crown only the camera sees, where the chase would stand: the
// camera stops in front of the leaves.
TEST_F(VehicleCameraTest, StopsShortOfACameraOnlyTreeCrown) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  SceneObject& crown = SceneObject::create("Crown");
  crown.transform().setPosition({0.0f, cam.nearChase.height, cam.nearChase.distance});
  auto& leaves = crown.add<Collider>();
  leaves.shape = Collider::Shape::Sphere;
  leaves.radius = 1.6f;
  leaves.cameraOnly = true;
  steps(3);
  const glm::vec3 eye = cam.transform().position();
  EXPECT_GT(glm::distance(eye, crown.transform().position()), leaves.radius + cam.probeRadius * 0.9f);
  EXPECT_LT(eye.z, cam.nearChase.distance - leaves.radius) << "on the bus's side of the leaves";
}

// The dashboard covers the bottom fifth of the window: the chase looks down
// enough, at rest and at speed, that the bus's tail stays above it.
TEST_F(VehicleCameraTest, TheChaseLooksDownOverTheBusToKeepItClearOfTheDashboard) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  steps(2);
  const auto pitchDown = [&cam] { return glm::degrees(std::asin(-cam.transform().forward().y)); };
  EXPECT_GT(pitchDown(), 12.0f) << "at rest";
  drive(1, 0, 0, 300);
  ASSERT_GT(bus->speed(), 8.0f);
  EXPECT_GT(pitchDown(), 11.0f) << "at speed, looking farther ahead";
  // Still a driver's view: the road far ahead stays in sight.
  EXPECT_LT(pitchDown(), 20.0f);
}

// A longer or shorter bus: the chase stands as far behind its tail as
// behind the usual one's, rather than on top of it or far off.
TEST_F(VehicleCameraTest, TheChaseKeepsItsDistanceFromTheTailOfAnyLength) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  for (const float length : {6.0f, 14.0f}) {  // the tail 2 m nearer, 2 m farther back
    bus->object().get<Collider>()->size.z = length;
    steps(60);  // eased out to its place
    const glm::vec3 local =
        glm::inverse(bus->transform().rotation()) * (cam.transform().position() - bus->transform().position());
    EXPECT_NEAR(local.z, cam.nearChase.distance + (length - 10.0f) * 0.5f, 0.05f) << length;
    EXPECT_NEAR(local.y, cam.nearChase.height, 0.05f) << length;
  }
}

TEST_F(VehicleCameraTest, ReversingLooksAtTheGroundBehind) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  steps(2);
  const float forwardHeight = cam.transform().position().y;
  drive(0, 0, 1, 200);  // brake held at a standstill engages reverse, then backs up
  ASSERT_LT(bus->speed(), -0.5f);
  EXPECT_GT(cam.transform().position().y, forwardHeight + 2.0f);
  // Looking backwards and down: past the bus's tail on the ground.
  const glm::vec3 look = cam.transform().forward();
  const float t = -cam.transform().position().y / look.y;
  const glm::vec3 ground = cam.transform().position() + look * t;
  const glm::vec3 local = glm::inverse(bus->transform().rotation()) * (ground - bus->transform().position());
  EXPECT_GT(local.z, 5.0f) << "the point looked at lies behind the tail";
}

// Where a point falls in the picture of a 60-degree camera on a 16:9
// window: -1..1 across and up.
glm::vec2 inPicture(const Transform& camera, glm::vec3 p) {
  const glm::vec3 v = p - camera.position();
  const float depth = glm::dot(v, camera.forward());
  if (depth <= 0.0f) return glm::vec2(99.0f);
  const float tanUp = std::tan(glm::radians(30.0f));
  return {glm::dot(v, camera.right()) / (depth * tanUp * 16.0f / 9.0f), glm::dot(v, camera.up()) / (depth * tanUp)};
}

// Reversing, in both chase views, on a curve: the whole bus is in the
// picture in every frame, and once the framing has settled so is the road
// 10 m behind its tail, clear of the clock and the dashboard.
TEST_F(VehicleCameraTest, ReversingKeepsTheWholeBusAndTheRoadBehindItInThePicture) {
  for (const VehicleCamera::View view : {VehicleCamera::View::ChaseNear, VehicleCamera::View::ChaseFar}) {
    const bool near = view == VehicleCamera::View::ChaseNear;
    makeBus(4, {near ? 0.0f : 200.0f, 0.2f, 0.0f});
    VehicleCamera& cam = makeCamera();
    VehicleCamera::setView(view);
    steps(2);
    const Collider& box = *bus->object().get<Collider>();
    int backing = 0, settled = 0;
    for (int frame = 0; frame < 480; ++frame) {
      drive(0, 0.5f, 1, 1);
      backing = bus->speed() < -0.5f ? backing + 1 : 0;
      const Transform& t = bus->transform();
      std::vector<glm::vec3> body, road;
      for (int c = 0; c < 8; ++c) {
        const glm::vec3 sign{c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f, c & 4 ? 1.0f : -1.0f};
        body.push_back(t.position() + t.rotation() * (box.center + box.size * 0.5f * sign));
      }
      for (const float side : {-1.0f, 1.0f}) {
        road.push_back(t.position() +
                       t.rotation() * (box.center + glm::vec3(side * box.size.x * 0.5f, -box.size.y * 0.5f,
                                                              box.size.z * 0.5f + 10.0f)));
      }
      for (const glm::vec3& p : body) {
        const glm::vec2 at = inPicture(cam.transform(), p);
        ASSERT_LE(std::max(std::abs(at.x), std::abs(at.y)), 1.0f) << (near ? "near" : "far") << " frame " << frame;
      }
      if (backing < 90) continue;
      ++settled;
      for (const std::vector<glm::vec3>* points : {&body, &road}) {
        for (const glm::vec3& p : *points) {
          const glm::vec2 at = inPicture(cam.transform(), p);
          EXPECT_LE(std::abs(at.x), 0.9f) << (near ? "near" : "far") << " frame " << frame;
          EXPECT_LE(std::abs(at.y), 0.6f) << (near ? "near" : "far") << " frame " << frame;
        }
      }
    }
    EXPECT_GT(settled, 200) << "the bus backed at speed for most of the run";
  }
}

TEST_F(VehicleCameraTest, ViewsCycleByKeyPadAndCall) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  SceneObject& mirrors = SceneObject::create("Mirrors");
  cam.cockpitOnly = &mirrors;
  using View = VehicleCamera::View;
  steps(1);
  EXPECT_FALSE(mirrors.activeSelf());
  Input::setKey(Key::C, true);
  steps(1);
  Input::endFrame();
  EXPECT_EQ(VehicleCamera::view(), View::ChaseFar);
  steps(1);
  Input::setKey(Key::C, false);
  EXPECT_EQ(VehicleCamera::view(), View::ChaseFar) << "one press, one step";
  Input::setButton(GamepadButton::Y, true);
  steps(3);
  Input::setButton(GamepadButton::Y, false);
  steps(1);
  EXPECT_EQ(VehicleCamera::view(), View::Cockpit);
  EXPECT_TRUE(mirrors.activeSelf());
  const glm::vec3 eye = bus->transform().position() + bus->transform().rotation() * cam.cockpitEye;
  EXPECT_LT(glm::distance(cam.transform().position(), eye), 0.01f);
  VehicleCamera::nextView();
  steps(1);
  EXPECT_EQ(VehicleCamera::view(), View::TopDown);
  EXPECT_FALSE(mirrors.activeSelf());
  EXPECT_GT(cam.transform().position().y, 30.0f);
  EXPECT_LT(cam.transform().forward().y, -0.9f);
  VehicleCamera::nextView();
  EXPECT_EQ(VehicleCamera::view(), View::ChaseNear) << "round again";
}

TEST_F(VehicleCameraTest, TheViewIsRestoredFromTheOptionsFileAndSavedWhenCycled) {
  using View = VehicleCamera::View;
  std::ofstream(optionsFile()) << R"({"cameraView": "cockpit", "vsync": false})";
  VehicleCamera::setView(View::ChaseNear);
  VehicleCamera::restoreView();
  EXPECT_EQ(VehicleCamera::view(), View::Cockpit);
  VehicleCamera::nextView();
  EXPECT_EQ(VehicleCamera::view(), View::TopDown);
  EXPECT_EQ(storedView(), "top-down");
  EXPECT_FALSE(PlayerOptions::get()->vsync) << "the other options are kept";
  VehicleCamera::nextView();
  EXPECT_EQ(storedView(), "chase-near") << "round again";
}

TEST_F(VehicleCameraTest, AHeadlessRunKeepsTheViewForTheRunAndLeavesTheFileAlone) {
  using View = VehicleCamera::View;
  std::ofstream(optionsFile()) << R"({"cameraView": "cockpit"})";
  Application::setHeadless(true);
  VehicleCamera::restoreView();
  EXPECT_EQ(VehicleCamera::view(), View::ChaseNear) << "headless runs use the default options";
  VehicleCamera::nextView();
  VehicleCamera::restoreView();
  EXPECT_EQ(VehicleCamera::view(), View::ChaseFar) << "kept for the run";
  EXPECT_EQ(storedView(), "cockpit");
}

TEST_F(VehicleCameraTest, AReplayCyclesTheViewButLeavesTheFileAndTheKeysAlone) {
  using View = VehicleCamera::View;
  std::ofstream(optionsFile()) << R"({"cameraView": "cockpit"})";
  makeBus();
  makeCamera();
  VehicleCamera::restoreView();
  InputTape tape;
  tape.frameSteps.assign(100, 1.0f / 60.0f);
  InputTape::startPlayback(tape);
  VehicleCamera::nextView();  // a recorded press of the camera button
  EXPECT_EQ(VehicleCamera::view(), View::TopDown);
  EXPECT_EQ(storedView(), "cockpit") << "the watcher's own choice stays";
  Input::setKey(Key::C, true);
  steps(1);
  Input::setKey(Key::C, false);
  EXPECT_EQ(VehicleCamera::view(), View::TopDown) << "the keys turn the watcher's camera, not the game's";
  InputTape::stop();
}

TEST_F(VehicleCameraTest, AHitShakesTheViewAndTheShakeFades) {
  makeBus();
  VehicleCamera& cam = makeCamera();
  steps(120);  // settled on its springs
  const glm::vec3 still = cam.transform().position();
  Collision hit{nullptr, nullptr, {}, {0.0f, 0.0f, 10.0f}};
  bus->onCollisionEnter(hit);
  steps(1);
  EXPECT_GT(glm::distance(cam.transform().position(), still), 0.02f);
  steps(120);
  EXPECT_LT(glm::distance(cam.transform().position(), still), 0.01f);
  Collision nudge{nullptr, nullptr, {}, {0.0f, 0.0f, 1.0f}};
  bus->onCollisionEnter(nudge);
  EXPECT_FLOAT_EQ(bus->takeImpact(), 0.0f) << "a nudge is not felt";
}

TEST_F(VehicleCameraTest, LessMotionTakesTheHitWithoutAShake) {
  Application::setHeadless(true);
  PlayerOptions options;
  options.reduceMotion = true;
  PlayerOptions::save(options);
  makeBus();
  VehicleCamera& cam = makeCamera();
  steps(120);
  const glm::vec3 still = cam.transform().position();
  Collision hit{nullptr, nullptr, {}, {0.0f, 0.0f, 10.0f}};
  bus->onCollisionEnter(hit);
  steps(1);
  EXPECT_LT(glm::distance(cam.transform().position(), still), 0.005f);
  EXPECT_FLOAT_EQ(bus->takeImpact(), 0.0f) << "the hit was taken, not left for later";
}

}  // namespace
