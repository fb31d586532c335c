/*
 * Renders a small sunlit scene, changes one thing and renders again, to see that the change
 * reaches the pixels. The fixture builds a ground and two boxes; onScreen turns world points into
 * picture points, and the colour and shade checks read the picture there. Most tests first assert
 * the starting picture, so that a later difference can be put down to the change. The last test
 * asks TextureCache directly for the size of its textures.
 */
#include <glm/gtc/matrix_transform.hpp>

#include <epoxy/gl.h>
#include "RenderScene_fixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include "platform/render/Camera.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Sprite.h"

using namespace platform;

// The renderer keeps merged meshes and the shadow map across frames; what
// changes after the first frame must still reach the picture. Every check
// reads pixels of rendered frames, so it holds however the caching is done.
namespace {

// One channel must be over 60 and more than twice each of the others: (100, 40, 40) is reddish,
// (100, 60, 60) is not. The floor keeps nearly black pixels such as (3, 1, 1) from counting.
bool reddish(glm::ivec3 c) { return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool greenish(glm::ivec3 c) { return c.g > 60 && c.g > 2 * c.r && c.g > 2 * c.b; }
int brightness(glm::ivec3 c) { return c.r + c.g + c.b; }

// Sun, a plain ground and two red boxes of one material (so one merged draw).
class RenderCache : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip or fatal failure in the base SetUp ends that function but not this one, so it is
    // checked here before the scene is used.
    if (IsSkipped() || HasFatalFailure()) return;
    const Daylight day = daylight();
    light = day.sun;
    camera = day.camera;

    ground = &mesh("Ground", Mesh::plane({20.0f, 20.0f}), std::make_shared<Material>(), glm::vec3(0.0f));
    red = std::make_shared<Material>();
    red->color = {0.9f, 0.1f, 0.1f, 1.0f};
    box = &mesh("Box", Mesh::box(glm::vec3(kBoxSize)), red, kBoxAt);
    other = &mesh("OtherBox", Mesh::box(glm::vec3(kBoxSize)), red, kOtherAt);
  }

  MeshRenderer& mesh(const char* name, std::shared_ptr<const Mesh> shape, std::shared_ptr<Material> look,
                     glm::vec3 at) {
    SceneObject& object = SceneObject::create(name);
    object.transform().setLocalPosition(at);
    auto& renderer = object.add<MeshRenderer>();
    renderer.mesh = std::move(shape);
    renderer.material = std::move(look);
    return renderer;
  }

  // Where a world point lands in the picture (origin top-left).
  glm::vec2 onScreen(glm::vec3 world) const {
    const glm::vec2 size = glm::vec2(window->size());
    const Transform& t = camera->transform();
    // The view matrix undoes the camera's placing: first the move back by its position, then the
    // inverse turn. The conjugate is the inverse for a unit quaternion.
    const glm::mat4 view =
        glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
    const glm::mat4 projection =
        glm::perspective(glm::radians(camera->fieldOfView), size.x / size.y, camera->nearPlane, camera->farPlane);
    // project measures y from the bottom of the window, so the result is flipped below to count
    // from the top.
    const glm::vec3 p = glm::project(world, view, projection, glm::vec4(0.0f, 0.0f, size));
    return {p.x, size.y - p.y};
  }
  static glm::vec3 top(glm::vec3 boxAt) { return boxAt + glm::vec3(0.0f, kBoxSize / 2, 0.0f); }
  // The ground point down the sunbeam from high inside a box at `boxAt`.
  static glm::vec3 shadeOf(glm::vec3 boxAt) {
    const glm::vec3 beam = glm::normalize(kLight);
    const glm::vec3 inside = boxAt + glm::vec3(0.0f, kBoxSize / 4, 0.0f);
    // Follows the beam until y is 0. A box at height 0.75 gives a start at 0.75 + 0.375 = 1.125;
    // with a beam.y of -0.5 that is 2.25 along the beam. The light must point downwards, or the
    // division gives no point on the ground ahead.
    return inside + beam * (inside.y / -beam.y);
  }
  // Ground in shade is clearly darker than open ground.
  bool shaded(const Picture& picture, glm::vec3 groundPoint) const {
    // The margin of 60 is on the sum of three channels, about 20 each: with open ground at 300,
    // shade must be under 240.
    return brightness(picture.at(onScreen(groundPoint))) + 60 < brightness(picture.at(onScreen(kOpenGround)));
  }

  // The height 0.75 in these places is half of kBoxSize, so the boxes stand on the ground; a new
  // size needs new heights.
  static constexpr glm::vec3 kBoxAt{-1.5f, 0.75f, 0.0f};
  static constexpr glm::vec3 kOtherAt{2.5f, 0.75f, -2.0f};
  static constexpr glm::vec3 kMovedTo{-4.5f, 0.75f, -1.0f};
  static constexpr glm::vec3 kOpenGround{-3.5f, 0.0f, 3.0f};  // no box shades it
  static constexpr float kBoxSize = 1.5f;
  Light* light = nullptr;
  Camera* camera = nullptr;
  MeshRenderer* ground = nullptr;
  MeshRenderer* box = nullptr;
  MeshRenderer* other = nullptr;
  std::shared_ptr<Material> red;
};

TEST_F(RenderCache, AMovedObjectIsDrawnWhereItWentAndNotWhereItWas) {
  const Picture first = frame("cache-move-0");
  ASSERT_TRUE(reddish(first.at(onScreen(top(kBoxAt)))));
  // The target must not be red yet, or the check after the move would prove nothing.
  ASSERT_FALSE(reddish(first.at(onScreen(top(kMovedTo)))));
  box->transform().setLocalPosition(kMovedTo);
  const Picture moved = frame("cache-move-1");
  EXPECT_FALSE(reddish(moved.at(onScreen(top(kBoxAt)))));
  EXPECT_TRUE(reddish(moved.at(onScreen(top(kMovedTo)))));
  EXPECT_TRUE(reddish(moved.at(onScreen(top(kOtherAt))))) << "the box merged with it stays";
}

TEST_F(RenderCache, ATintChangedAfterTheFirstFrameShows) {
  ASSERT_TRUE(reddish(frame("cache-tint-0").at(onScreen(top(kBoxAt)))));
  // Changes the material in place. The renderers still hold the same pointer, so a cache that
  // compares pointers alone would miss it, and both boxes must turn green.
  red->color = {0.1f, 0.8f, 0.1f, 1.0f};
  const Picture tinted = frame("cache-tint-1");
  EXPECT_TRUE(greenish(tinted.at(onScreen(top(kBoxAt)))));
  EXPECT_TRUE(greenish(tinted.at(onScreen(top(kOtherAt)))));
}

TEST_F(RenderCache, HiddenThenShownObjectsLeaveAndReturn) {
  ASSERT_TRUE(reddish(frame("cache-hide-0").at(onScreen(top(kBoxAt)))));
  // Hides the boxes in two ways, one by its object and one by its renderer, as each must take its
  // box out of the merged draw.
  box->object().setActive(false);
  other->setEnabled(false);
  const Picture hidden = frame("cache-hide-1");
  EXPECT_FALSE(reddish(hidden.at(onScreen(top(kBoxAt)))));
  EXPECT_FALSE(reddish(hidden.at(onScreen(top(kOtherAt)))));
  EXPECT_FALSE(reddish(frame("cache-hide-2").at(onScreen(top(kBoxAt))))) << "and stays hidden";
  box->object().setActive(true);
  other->setEnabled(true);
  const Picture shown = frame("cache-hide-3");
  EXPECT_TRUE(reddish(shown.at(onScreen(top(kBoxAt)))));
  EXPECT_TRUE(reddish(shown.at(onScreen(top(kOtherAt)))));
}

TEST_F(RenderCache, AnObjectMadeAfterTheFirstFrameIsDrawn) {
  ASSERT_FALSE(reddish(frame("cache-new-0").at(onScreen(top(kMovedTo)))));
  // Uses the same material as the boxes already drawn, so it could belong to a merged mesh built
  // before it existed.
  mesh("NewBox", Mesh::box(glm::vec3(kBoxSize)), red, kMovedTo);
  EXPECT_TRUE(reddish(frame("cache-new-1").at(onScreen(top(kMovedTo)))));
}

TEST_F(RenderCache, TheShadowStaysWhileItsCastersAreStill) {
  for (int i = 0; i < 3; ++i) {
    const Picture picture = frame("cache-shadow-still-" + std::to_string(i));
    EXPECT_TRUE(shaded(picture, shadeOf(kBoxAt))) << "frame " << i;
    // No box stands near this point yet, so it must stay lit; it guards against ground that is
    // dark everywhere.
    EXPECT_FALSE(shaded(picture, shadeOf(kMovedTo))) << "frame " << i;
  }
  // Moving the eye a little changes the pictures, not the shadow on the ground.
  camera->transform().setLocalPosition({0.2f, 4.0f, 7.0f});
  // Aimed again after the move, so the scene stays in view. onScreen reads the camera at each call
  // and follows it.
  camera->transform().lookAt({0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(shaded(frame("cache-shadow-still-eye"), shadeOf(kBoxAt)));
}

TEST_F(RenderCache, TheShadowFollowsAMovedCaster) {
  ASSERT_TRUE(shaded(frame("cache-shadow-move-0"), shadeOf(kBoxAt)));
  box->transform().setLocalPosition(kMovedTo);
  const Picture moved = frame("cache-shadow-move-1");
  EXPECT_FALSE(shaded(moved, shadeOf(kBoxAt)));
  EXPECT_TRUE(shaded(moved, shadeOf(kMovedTo)));
}

TEST_F(RenderCache, TheShadowGoesWithAHiddenCasterAndComesBack) {
  ASSERT_TRUE(shaded(frame("cache-shadow-hide-0"), shadeOf(kBoxAt)));
  box->object().setActive(false);
  EXPECT_FALSE(shaded(frame("cache-shadow-hide-1"), shadeOf(kBoxAt)));
  box->object().setActive(true);
  EXPECT_TRUE(shaded(frame("cache-shadow-hide-2"), shadeOf(kBoxAt)));
  // The box itself stays active here; its shadow alone has to go.
  box->castShadows = false;
  EXPECT_FALSE(shaded(frame("cache-shadow-hide-3"), shadeOf(kBoxAt))) << "it no longer casts";
}

}  // namespace

// A model's picture larger than the quality allows is halved until it fits
// (a world texture); the HUD's pictures are kept as they are.
TEST_F(RenderCache, WorldPicturesKeepNoMoreDetailThanTheQualityAllows) {
  auto picture = std::make_shared<Sprite>();
  picture->width = 1024;
  picture->height = 512;
  // Four bytes a pixel, with the width widened first so that the product is worked out in size_t.
  picture->rgba.assign(static_cast<std::size_t>(picture->width) * picture->height * 4, 200);
  // Asks OpenGL for the width of level 0, the size really uploaded, and leaves no 2-D texture
  // bound.
  const auto widthOf = [](GLuint texture) {
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    return width;
  };
  // At Low, 1024 is halved twice, to 512 and then 256; at Medium it already fits and stays 1024.
  for (const auto& [level, world] : {std::pair{Quality::Low, 256}, std::pair{Quality::Medium, 1024}}) {
    SCOPED_TRACE(static_cast<int>(level));
    GraphicsQuality::setQuality(level);
    // A new cache for each level, so a texture made under the previous level can't be handed back.
    TextureCache textures;
    EXPECT_EQ(widthOf(textures.get(picture, true)), world);
    TextureCache hud;
    EXPECT_EQ(widthOf(hud.get(picture)), 1024);
  }
  // The quality is shared by the whole program, so it is put back for the tests that follow.
  GraphicsQuality::setQuality(Quality::Medium);
}
