/*
 * Drives a ReplayCamera frame by frame through a small scene and checks which cameras are on and
 * where its own one stands. A press of C goes from Input through ReplayControls::read() to the
 * view, and the camera follows that view when the engine runs its next frame. The views come round
 * in the order game, trackside, orbit, game. Engine and Input are shared by the whole process, so
 * both are reset around each test.
 */
#include "platform/app/ReplayCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

class ReplayCameraTest : public testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Input::reset();
    bus = &SceneObject::create("Bus");
    game = &SceneObject::create("drivingCam").add<Camera>();
    map = &SceneObject::create("mapCam").add<Camera>();
    // Marks this camera as the map: it has to stay on when the game's other camera is switched
    // off.
    map->orthographic = true;
    camera = &SceneObject::create("ReplayCamera").add<ReplayCamera>();
    camera->controls = &controls;
    // Reads the bus member at each call, so it follows the new bus when SetUp runs again within a
    // test.
    camera->watched = [this] { return bus; };
  }
  // Clears the scene while the fixture still exists, because the ReplayCamera holds a pointer to
  // controls and a callback that captures this.
  void TearDown() override {
    Engine::reset();
    Input::reset();
  }
  // One shown frame with C pressed, then `frames` more.
  void cycle(int frames = 1) {
    Input::setKey(Key::C, true);
    // The press must be read before the frame so that the camera sees the new view in it.
    // endFrame() then closes the press, and the extra frames below run without reading the
    // controls, so one cycle moves on by exactly one view.
    controls.read();
    Engine::get().frame(1.0f / 60.0f);
    Input::endFrame();
    Input::setKey(Key::C, false);
    for (int i = 0; i < frames; ++i) {
      Engine::get().frame(1.0f / 60.0f);
      Input::endFrame();
    }
  }
  // The fixture adds only a ReplayCamera to this object, so the Camera beside it has to come with
  // that component.
  Camera* own() const { return camera->object().get<Camera>(); }

  ReplayControls controls;
  SceneObject* bus = nullptr;
  Camera* game = nullptr;
  Camera* map = nullptr;
  ReplayCamera* camera = nullptr;
};

TEST_F(ReplayCameraTest, TakesOverFromTheGamesCameraAndHandsItBack) {
  Engine::get().frame(1.0f / 60.0f);
  EXPECT_TRUE(game->enabled());
  EXPECT_FALSE(own()->enabled()) << "on the driver's camera it stays out of the way";
  cycle();
  EXPECT_EQ(controls.view(), ReplayControls::View::Trackside);
  EXPECT_FALSE(game->enabled());
  EXPECT_TRUE(map->enabled()) << "the map stays";
  EXPECT_TRUE(own()->enabled());
  cycle();
  EXPECT_EQ(controls.view(), ReplayControls::View::Orbit);
  EXPECT_FALSE(game->enabled());
  cycle();
  EXPECT_EQ(controls.view(), ReplayControls::View::Game);
  EXPECT_TRUE(game->enabled());
  EXPECT_FALSE(own()->enabled());
}

// A replay that ends in the level the player goes on with switches it off.
TEST_F(ReplayCameraTest, SwitchedOffItGivesTheGamesCamerasBack) {
  cycle();
  ASSERT_FALSE(game->enabled());
  // No frame runs after this, so the cameras must be handed back within the call itself.
  camera->object().setActive(false);
  EXPECT_TRUE(game->enabled());
  EXPECT_FALSE(own()->isActiveAndEnabled());
}

TEST_F(ReplayCameraTest, TracksideStandsAheadThenMovesOnAsTheBusPasses) {
  cycle();
  const glm::vec3 stand = camera->transform().position();
  EXPECT_LT(stand.z, -20.0f) << "ahead of the bus, which faces -Z";
  // The bus is at the origin, so -stand points from the camera to it. A dot product above 0.99
  // means it looks within about 8 degrees of the bus.
  EXPECT_GT(glm::dot(camera->transform().forward(), glm::normalize(-stand)), 0.99f) << "looking at it";
  bus->transform().setPosition({0.0f, 0.0f, -30.0f});
  Engine::get().frame(1.0f / 60.0f);
  EXPECT_EQ(camera->transform().position(), stand) << "stays while the bus goes by";
  bus->transform().setPosition({0.0f, 0.0f, -100.0f});
  Engine::get().frame(1.0f / 60.0f);
  EXPECT_LT(camera->transform().position().z, -110.0f) << "a new stand ahead once the bus is far off";
}

// A 12 m bus driven past the stand and away: every corner of its box is in
// the picture in every frame, nose and tail, near and far.
TEST_F(ReplayCameraTest, TracksideShowsTheWholeBusAsItGoesBy) {
  auto& box = bus->add<Collider>();
  box.size = {2.5f, 3.2f, 12.0f};
  box.center = {0.0f, 1.6f, -0.5f};
  cycle();
  // Steps of 0.25 m at 60 frames a second make 15 m/s, for 640 frames.
  for (float z = 0.0f; z > -160.0f; z -= 0.25f) {
    bus->transform().setPosition({0.0f, 0.0f, z});
    Engine::get().frame(1.0f / 60.0f);
    const Transform& eye = camera->transform();
    // Half the picture's height at a distance of 1; at depth d the picture reaches d * tanUp above
    // and below its middle.
    const float tanUp = std::tan(glm::radians(own()->fieldOfView * 0.5f));
    for (int c = 0; c < 8; ++c) {
      // The three low bits of c choose the side on each axis: c = 5 gives +x, -y, +z. The bus is
      // never turned here, so its box stays in line with the world axes.
      const glm::vec3 sign{c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f, c & 4 ? 1.0f : -1.0f};
      const glm::vec3 v = bus->transform().position() + box.center + box.size * 0.5f * sign - eye.position();
      const float depth = glm::dot(v, eye.forward());
      // Must come before the divisions: a corner behind the camera has a negative depth, and the
      // ratios below would then be negative and pass.
      ASSERT_GT(depth, 0.0f) << "bus at z " << z;
      EXPECT_LE(std::abs(glm::dot(v, eye.up())) / (depth * tanUp), 1.0f) << "bus at z " << z << " corner " << c;
      // The picture is taken to be 16:9, so it reaches 16/9 as far sideways as upwards.
      EXPECT_LE(std::abs(glm::dot(v, eye.right())) / (depth * tanUp * 16.0f / 9.0f), 1.0f)
          << "bus at z " << z << " corner " << c;
    }
  }
}

TEST_F(ReplayCameraTest, TracksideTakesTheSideOfTheRoadThatSeesTheBus) {
  for (const float wallX : {-4.0f, 4.0f}) {
    // Starts again with an empty scene, so the wall of the first pass is gone in the second.
    SetUp();
    SceneObject& wall = SceneObject::create("Wall");
    wall.transform().setPosition({wallX, 3.0f, -30.0f});
    wall.add<Collider>().size = {0.5f, 6.0f, 60.0f};
    for (int i = 0; i < 3; ++i) Engine::get().frame(1.0f / 60.0f);  // the world sees the wall
    // SetUp leaves the controls alone. Without this the second pass would start in the trackside
    // view, and cycle() would move it on to orbit.
    controls = ReplayControls();
    cycle();
    EXPECT_NEAR(camera->transform().position().x, wallX < 0.0f ? 7.0f : -7.0f, 0.01f)
        << "across the road from the wall at x " << wallX;
  }
}

TEST_F(ReplayCameraTest, OrbitCirclesTheBusAtItsDistance) {
  cycle();
  cycle();
  const glm::vec3 before = camera->transform().position();
  EXPECT_NEAR(glm::length(before - glm::vec3(0.0f, 1.5f, 0.0f)), ReplayCamera::kOrbitDistance, 0.01f);
  Input::setKey(Key::Left, true);
  // Thirty frames of 1/60 s hold the key for half a second, which turns the camera 45 degrees.
  for (int i = 0; i < 30; ++i) Engine::get().frame(1.0f / 60.0f);
  Input::endFrame();
  Input::setKey(Key::Left, false);
  const glm::vec3 after = camera->transform().position();
  EXPECT_NEAR(glm::length(after - glm::vec3(0.0f, 1.5f, 0.0f)), ReplayCamera::kOrbitDistance, 0.01f);
  EXPECT_GT(glm::length(after - before), 5.0f) << "the arrow keys turn it round";
  // Paused, no frame runs; the watcher still looks round.
  Input::setKey(Key::Right, true);
  // One step of half a second must undo the thirty short ones above, so the turn depends on the
  // time passed and not on the number of steps.
  camera->aim(0.5f);
  Input::setKey(Key::Right, false);
  EXPECT_LT(glm::length(camera->transform().position() - before), 0.01f) << "45 degrees back";
}

}  // namespace
