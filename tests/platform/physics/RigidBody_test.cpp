/*
 * Drives the physics through scene objects: the tests build boxes, spheres, a mesh and a height
 * field, give some of them a RigidBody, run steps and read back transforms and Recorder logs.
 * Poses go both ways. A step writes the pose of a dynamic body to its transform, while a kinematic
 * body follows its transform or the target given by movePosition, and syncFromTransform places a
 * dynamic body by hand. Objects with a collider but no body stand still as ground, walls or
 * trigger zones. The last tests cast rays and spheres into the same world and repeat a whole run.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace platform;
using namespace physics_test;

namespace {

class RigidBodyTest : public PhysicsTest {};

TEST_F(RigidBodyTest, FallsOntoStaticGroundAndRests) {
  // The box is 1 high and centred at -0.5, so its top is at y 0 and a unit crate comes to rest
  // with its centre at 0.5. It has no RigidBody, which makes it static.
  SceneObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
  body(crate);
  steps(200);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(crate.get<RigidBody>()->velocity()), 0.0f, 0.05f);
  // One collision enter on each side however long it rests.
  EXPECT_EQ(crate.get<Recorder>()->log, (std::vector<std::string>{"collision:Ground"}));
  EXPECT_EQ(ground.get<Recorder>()->log, (std::vector<std::string>{"collision:Crate"}));
}

TEST_F(RigidBodyTest, RestsOnATriangleMesh) {
  SceneObject& ground = SceneObject::create("Terrain");
  auto& mesh = ground.add<Collider>();
  mesh.shape = Collider::Shape::Mesh;
  // The vertices are taken three at a time, giving two triangles that form a flat square of 20 by
  // 20 at y 0. Both are wound so that their normals point up. The ball comes down at the centre,
  // on the edge they share.
  mesh.meshVertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {-10, 0, -10}, {10, 0, 10}, {10, 0, -10}};
  SceneObject& ball = sphere("Ball", {0, 2, 0}, 0.5f);
  body(ball);
  steps(200);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

// A low flat and a high flat joined by a slope: balls rest on each at its
// own height, wherever the field's lowest and highest points lie.
TEST_F(RigidBodyTest, RestsOnAHeightFieldAtItsHeight) {
  SceneObject& ground = SceneObject::create("Terrain");
  ground.transform().setPosition({100.0f, 0.0f, 0.0f});
  auto& field = ground.add<Collider>();
  field.shape = Collider::Shape::HeightField;
  field.heightColumns = 5;
  field.heightSpacing = 4.0f;  // columns at x 92, 96, 100, 104, 108
  // Lowest and highest are 1 and 7. A field placed by the middle of its heights, 4, instead of by
  // the object's own y would leave both balls 4 too low.
  const float columns[5] = {1.0f, 1.0f, 4.0f, 7.0f, 7.0f};
  for (int row = 0; row < 5; ++row) {
    // Heights are stored row after row, five columns to a row, 25 in all.
    for (const float h : columns) field.heights.push_back(h);
  }
  SceneObject& low = sphere("Low", {94.0f, 4, 0}, 0.5f);
  SceneObject& high = sphere("High", {106.0f, 10, 0}, 0.5f);
  body(low);
  body(high);
  steps(150);
  // x 94 lies between the columns at 92 and 96, both 1 high, so the centre rests at 1 + 0.5. The
  // other ball lies between 104 and 108 at height 7 and rests at 7.5.
  EXPECT_NEAR(low.transform().position().y, 1.5f, 0.05f);
  EXPECT_NEAR(high.transform().position().y, 7.5f, 0.05f);
}

TEST_F(RigidBodyTest, ChildCollidersMakeOneBodyAndReportToTheBodyObject) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& cart = SceneObject::create("Cart");
  cart.transform().setPosition({0, 2, 0});
  auto& rec = cart.add<Recorder>();
  // The body is added while the cart has no collider at all; the children that come afterwards
  // must still count as its shape.
  body(cart);
  for (float x : {-1.0f, 1.0f}) {
    SceneObject& part = SceneObject::create("Part", &cart);
    part.transform().setLocalPosition({x, 0, 0});
    part.add<Collider>().size = {1, 1, 1};
  }
  steps(200);
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f);
  // Up against world up gives 1 only for a level cart. If one of the two parts were missing from
  // the body, it would tip over to that side.
  EXPECT_NEAR(glm::dot(cart.transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
  // Each part's pair with the ground enters once; both reach the cart.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"collision:Ground", "collision:Ground"}));
}

// What the struck body is.
struct Target {
  const char* name;
  bool kinematic;
  // Flags of RigidBody joined with a bitwise or.
  unsigned constraints;
};

// Runs one collision against each way of holding a body, kinematic or frozen on all axes, with the
// same result expected.
class StruckBody : public PhysicsTest, public ::testing::WithParamInterface<Target> {};

TEST_P(StruckBody, DoesNotMoveWhenHit) {
  SceneObject& wall = box("Wall", {0, 5, 0}, {1, 2, 2});
  // The wall stands askew, so the ball's push would also spin it and the rotation check below has
  // something to catch.
  wall.transform().setRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
  RigidBody& held = body(wall, GetParam().kinematic);
  held.mass = 0.5f;  // light, so a free body would fly
  held.setConstraints(GetParam().constraints);
  SceneObject& ball = sphere("Ball", {-3, 5, 0}, 0.4f);
  body(ball).mass = 50.0f;
  steps(1);
  // The gap from ball to wall is about 2 units, so at 20 units a second the hit comes early in the
  // 60 steps and leaves time to bounce back.
  ball.get<RigidBody>()->setVelocity({20, 0, 0});
  const glm::vec3 position = wall.transform().position();
  const glm::quat rotation = wall.transform().rotation();
  steps(60);
  EXPECT_EQ(wall.get<Recorder>()->collisions, 1);  // it was hit
  EXPECT_LT(ball.transform().position().x, 0.0f);  // and the ball bounced off
  // Position and rotation are compared exactly: a held body may not drift even by a rounding
  // error.
  EXPECT_EQ(wall.transform().position(), position);
  EXPECT_EQ(wall.transform().rotation(), rotation);
}

INSTANTIATE_TEST_SUITE_P(Holds, StruckBody,
                         ::testing::Values(Target{"Kinematic", true, RigidBody::None},
                                           Target{"FrozenAll", false, RigidBody::FreezeAll}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, FreezingOneAxisKeepsTheOthersFree) {
  SceneObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1});
  RigidBody& rb = body(crate);
  rb.setConstraints(RigidBody::FreezePositionY | RigidBody::FreezeRotation);
  steps(1);
  // The 3 along y has to be ignored, and gravity with it, while the 2 along x is kept.
  rb.setVelocity({2, 3, 0});
  steps(50);
  // 2 units a second reach x 2 after 50 steps, so a step stands for 0.02 s.
  EXPECT_NEAR(crate.transform().position().x, 2.0f, 0.05f);
  EXPECT_FLOAT_EQ(crate.transform().position().y, 5.0f);
  // Constraints can be lifted while the world runs; the crate must then start to fall.
  rb.setConstraints(RigidBody::None);
  steps(10);
  EXPECT_LT(crate.transform().position().y, 5.0f);
}

TEST_F(RigidBodyTest, MovePositionLandsOnTheNextStep) {
  SceneObject& actor = box("Actor", {0, 0, 0}, {1, 1, 1});
  RigidBody& rb = body(actor, true);
  steps(1);
  const auto before = world().stepCount();
  rb.movePosition({3, 0, 1});
  rb.moveRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  // The targets are only noted until a step runs, so the transform has not moved yet.
  EXPECT_EQ(actor.transform().position(), glm::vec3(0, 0, 0));
  steps(1);
  EXPECT_EQ(world().stepCount(), before + 1);
  EXPECT_EQ(actor.transform().position(), glm::vec3(3, 0, 1));
  // Two equal unit quaternions have a dot product of 1.
  EXPECT_NEAR(glm::dot(actor.transform().rotation(), glm::angleAxis(1.0f, glm::vec3(0, 1, 0))), 1.0f, 1e-6f);
  // It pushes a dynamic body in its way, having a velocity for the move.
  SceneObject& crate = box("Crate", {4.2f, 0, 1}, {1, 1, 1});
  RigidBody& free = body(crate);
  // There is no ground here, so without this the crate would drop out of the actor's way.
  free.setConstraints(RigidBody::FreezePositionY);
  steps(1);
  // Turned by 1 radian, the actor reaches 0.5 * (cos 1 + sin 1), about 0.69, along x. At x 3 it
  // ends just short of the crate's face at 3.7, so almost all of the twenty moves push.
  for (int i = 0; i < 20; ++i) {
    rb.movePosition(actor.transform().position() + glm::vec3(0.1f, 0, 0));
    steps(1);
  }
  EXPECT_GT(crate.transform().position().x, 4.5f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransform) {
  SceneObject& actor = box("Actor", {0, 0, 0}, {1, 1, 1});
  body(actor, true);
  SceneObject& zone = box("Zone", {10, 0, 0}, {2, 2, 2}, true);
  steps(2);
  // The transform is set directly, without movePosition; the next step has to carry the body along
  // for the zone to notice it.
  actor.transform().setPosition({10, 0, 0});
  steps(1);
  EXPECT_EQ(zone.get<Recorder>()->enters, 1);
}

TEST_F(RigidBodyTest, SyncFromTransformTeleportsADynamicBody) {
  SceneObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1});
  RigidBody& rb = body(crate);
  steps(5);
  crate.transform().setPosition({50, 10, 0});
  rb.syncFromTransform();
  steps(1);
  EXPECT_NEAR(crate.transform().position().x, 50.0f, 1e-4f);
  // The tolerance leaves room for one step of falling after the jump.
  EXPECT_NEAR(crate.transform().position().y, 10.0f, 0.1f);
}

TEST_F(RigidBodyTest, TimeScaleZeroRunsNoStep) {
  SceneObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  SceneObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1});
  body(crate);
  steps(3);
  const auto stepsBefore = world().stepCount();
  const int staysBefore = zone.get<Recorder>()->stays;
  const glm::vec3 position = crate.transform().position();
  Time::setScale(0.0f);
  // Frames are run directly, since the point is that no step comes out of them.
  for (int i = 0; i < 30; ++i) Engine::get().frame(1.0f / 60);
  EXPECT_EQ(world().stepCount(), stepsBefore);
  EXPECT_EQ(zone.get<Recorder>()->stays, staysBefore);
  EXPECT_EQ(crate.transform().position(), position);
  Time::setScale(1.0f);
  steps(1);
  // Exactly one step follows, so the paused frames have not piled up time to be caught up on.
  EXPECT_EQ(world().stepCount(), stepsBefore + 1);
  EXPECT_LT(crate.transform().position().y, position.y);
}

TEST_F(RigidBodyTest, FieldsSetAfterAddingAreUsed) {
  // Scene builders add the parts first and fill them in afterwards.
  SceneObject& ground = SceneObject::create("Ground");
  auto& floor = ground.add<Collider>();
  SceneObject& crate = SceneObject::create("Crate");
  auto& rb = crate.add<RigidBody>();
  auto& shape = crate.add<Collider>();
  floor.size = {20, 1, 20};
  ground.transform().setPosition({0, -0.5f, 0});
  shape.size = {2, 2, 2};
  rb.mass = 3.0f;
  crate.transform().setPosition({0, 4, 0});
  // Everything above was set before the first step, which is when it has to count. The crate's
  // centre rests at 1.0, half of the height it was given after the collider was added.
  steps(200);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
}

TEST_F(RigidBodyTest, RaycastFindsTheNearestSolidPastTriggersAndTheCaller) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  box("Zone", {0, 2, 0}, {4, 1, 4}, true);
  SceneObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1});
  // Kinematic, so the crate stays at y 5 and the distances below are exact.
  RigidBody& rb = body(crate, true);
  steps(1);
  auto hit = world().raycast({0, 10, 0}, {0, -1, 0}, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Crate");
  EXPECT_NEAR(hit->point.y, 5.5f, 1e-3f);
  // From y 10 down to the crate's top at 5.5 is 4.5.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  // Passing the body leaves its own colliders out of the cast. The ray then goes on through the
  // trigger zone between crate and ground and stops at the ground.
  hit = world().raycast({0, 10, 0}, {0, -1, 0}, 50.0f, &rb);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Ground");
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  auto side = world().raycast({-5, 5, 0}, {1, 0, 0}, 10.0f);
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->point.x, -0.5f, 1e-4f);
  // The normal points out of the face that was hit, back towards the start of the ray.
  EXPECT_NEAR(side->normal.x, -1.0f, 1e-4f);
  EXPECT_FALSE(world().raycast({0, 10, 0}, {0, 1, 0}, 50.0f));
  // Three units from y 10 end at 7, above the crate's top at 5.5.
  EXPECT_FALSE(world().raycast({0, 10, 0}, {0, -1, 0}, 3.0f));
}

// A tree crown: only the camera's cast meets it. Bodies fall and drive
// through it, triggers and rays do not see it.
TEST_F(RigidBodyTest, ACameraOnlyShapeMeetsTheCameraCastAlone) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& crown = sphere("Crown", {0, 3, 0}, 1.5f);
  // Set before the first step, like the other collider fields.
  crown.get<Collider>()->cameraOnly = true;
  SceneObject& zone = box("Zone", {0, 3, 0}, {1, 1, 1}, true);
  SceneObject& crate = box("Crate", {0, 6, 0}, {1, 1, 1});
  body(crate);
  SceneObject& walker = box("Walker", {-4, 3, 0}, {0.5f, 0.5f, 0.5f});
  body(walker, true);
  steps(1);

  // The null means that no body is left out, and the final true asks for camera-only shapes as
  // well.
  auto camera = world().sphereCast({0, 3, 6}, {0, 0, -1}, 10.0f, 0.4f, nullptr, true);
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->collider->object().name(), "Crown");
  // The distance is how far the centre of the cast sphere travels, so both radii come off the 6
  // units between the centres.
  EXPECT_NEAR(camera->distance, 6.0f - 1.5f - 0.4f, 0.05f);
  EXPECT_FALSE(world().sphereCast({0, 3, 6}, {0, 0, -1}, 10.0f, 0.4f)) << "a plain cast passes it";
  auto down = world().raycast({0, 10, 0}, {0, -1, 0}, 50.0f);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->collider->object().name(), "Crate") << "the ray passes the crown";

  for (int i = 0; i < 200; ++i) {
    // The walker goes from x -4 to 3.96, right through the crown. It meets the zone when it passes
    // x -0.75, at i = 82 with x -0.72, and by then the crate has fallen through, which gives the
    // order of the zone's log.
    walker.transform().setPosition({-4.0f + 0.04f * static_cast<float>(i), 3.0f, 0.0f});
    steps(1);
  }
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "fell through the crown onto the ground";
  EXPECT_TRUE(crown.get<Recorder>()->log.empty());
  EXPECT_EQ(zone.get<Recorder>()->log,
            (std::vector<std::string>{"enter:Crate", "exit:Crate", "enter:Walker", "exit:Walker"}))
      << "the trigger saw the bodies, never the crown";
  EXPECT_EQ(crate.get<Recorder>()->log, (std::vector<std::string>{"enter:Zone", "exit:Zone", "collision:Ground"}));
}

TEST_F(RigidBodyTest, RaycastIsExactOnHugeGroundAndMeshes) {
  // Wheels stand on these rays; a level's ground is one big box.
  box("Ground", {0, -0.5f, 0}, {4000, 1, 4000});
  SceneObject& ramp = SceneObject::create("Ramp");
  auto& mesh = ramp.add<Collider>();
  mesh.shape = Collider::Shape::Mesh;
  // One flat triangle at y 1, above the ground box that also extends below it, so the ray at x 105
  // has to stop at the mesh and not reach the box.
  mesh.meshVertices = {{100, 1, -10}, {100, 1, 10}, {120, 1, 10}};
  steps(1);
  // Points far from the centre of the box are tried too, because a small relative error becomes a
  // visible one at x -1500.
  for (float x : {-1500.0f, 0.0f, 3.0f, 1200.0f}) {
    auto hit = world().raycast({x, 1.0f, 7.0f}, {0, -1, 0}, 2.0f);
    ASSERT_TRUE(hit) << x;
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f) << x;
  }
  auto onRamp = world().raycast({105, 3, 5}, {0, -1, 0}, 5.0f);
  ASSERT_TRUE(onRamp);
  EXPECT_EQ(onRamp->collider, &mesh);
  EXPECT_NEAR(onRamp->point.y, 1.0f, 1e-4f);
}

TEST_F(RigidBodyTest, SameRunTwiceGivesTheSamePoses) {
  auto run = [this] {
    // Both runs must begin in the same empty world, so the reset belongs to the lambda and not
    // only to the fixture.
    Engine::reset();
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 6; ++i) {
      // Each crate starts 0.3 further along x and 0.1 above the one below, a leaning pile that
      // collapses. In such a tumble a tiny difference early on grows, so it would show in the end
      // positions.
      SceneObject& c = box("Crate", {0.3f * i, 1.0f + 1.1f * i, 0.1f * i}, {1, 1, 1});
      body(c);
      crates.push_back(&c);
    }
    steps(150);
    std::vector<glm::vec3> poses;
    // Positions are copied out because the next call resets the engine and with it the crates.
    for (SceneObject* c : crates) poses.push_back(c->transform().position());
    return poses;
  };
  // The comparison has no tolerance: the two runs must agree to the last bit.
  EXPECT_EQ(run(), run());
}

}  // namespace
