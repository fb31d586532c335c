/*
 * Scrolls water textures for a known time and checks the offset reached. The renderers start out
 * on one shared material, so the tests also show that a scrolling component gives its renderer a
 * material of its own.
 */
#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenery/FrameFixture.h"
#include "scenery/WaterMovement.h"
#include "scenery/WaterTexture.h"

using namespace platform;

namespace {

class WaterTest : public FrameTest {
 protected:
  std::shared_ptr<Material> shared = std::make_shared<Material>();
  MeshRenderer& water(const char* name) {
    auto& renderer = SceneObject::create(name).add<MeshRenderer>();
    renderer.material = shared;
    return renderer;
  }
};

TEST_F(WaterTest, ScrollsHalfAWidthASecondOnItsOwnMaterial) {
  MeshRenderer& bystander = water("pond");
  MeshRenderer& river = water("river");
  auto& movement = river.object().add<WaterMovement>();
  frames(60);
  EXPECT_EQ(movement.rend, &river);
  EXPECT_NEAR(river.material->textureOffset.x, 0.5f, 1e-4f);
  EXPECT_EQ(river.material->textureOffset.y, 0.0f);
  // The pointer itself must have changed: writing the offset into the shared material would move
  // the pond as well.
  EXPECT_NE(river.material, shared);
  EXPECT_EQ(bystander.material->textureOffset, glm::vec2(0.0f)) << "sharers must not scroll";
}

TEST_F(WaterTest, StandsStillWhilePaused) {
  MeshRenderer& river = water("river");
  river.object().add<WaterMovement>();
  // Half a second of scrolling first, to about 0.25, so that standing still is told apart from
  // never having started.
  frames(30);
  const glm::vec2 before = river.material->textureOffset;
  Time::setScale(0.0f);
  frames(60);
  EXPECT_EQ(river.material->textureOffset, before);
}

TEST_F(WaterTest, TextureScrollsOnBothAxes) {
  MeshRenderer& sea = water("sea");
  auto& texture = sea.object().add<WaterTexture>();
  texture.X = 0.1f;
  texture.Y = -0.25f;
  // Two seconds: 0.1 x 2 = 0.2 and -0.25 x 2 = -0.5.
  frames(120);
  EXPECT_NEAR(sea.material->textureOffset.x, 0.2f, 1e-4f);
  EXPECT_NEAR(sea.material->textureOffset.y, -0.5f, 1e-4f);
  EXPECT_EQ(shared->textureOffset, glm::vec2(0.0f));
}

TEST_F(WaterTest, NoRendererIsLeftAlone) {
  auto& movement = SceneObject::create("bare").add<WaterMovement>();
  SceneObject::create("bare2").add<WaterTexture>();
  frames(3);
  EXPECT_EQ(movement.rend, nullptr);
}

}  // namespace
