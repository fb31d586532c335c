/*
 * Builds the same small level twice for each declared element kind, without and with two patches
 * of it, and checks that the patches add exactly two trigger colliders.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/LevelElements.h"
#include "levels/LevelLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "scenes/LevelBuilder.h"

using platform::SceneObject;

namespace {
// The level's triggers: the patches the bus drives into.
int triggers(const SceneObject& container) {
  int found = 0;
  // Looks at direct children alone; a trigger nested deeper would not be counted.
  for (const platform::Transform* child : container.transform().children()) {
    const auto* collider = child->object().get<platform::Collider>();
    if (collider && collider->isTrigger) ++found;
  }
  return found;
}
}  // namespace

// Every declared kind is built, one trigger box for each patch of it.
TEST(LevelElementsBuildTest, EachPatchOfEachKindIsBuiltAsATrigger) {
  // The JSON object is left unclosed, so the loop can either end it with a brace or append the
  // kind's field first.
  const std::string level = R"({
    "name": "Test Track", "district": "hills", "theme": {"time": "noon", "weather": "clear"},
    "route": [[0, 10], [0, -300]],
    "bays": [250])";
  for (const LevelElementKind& kind : LevelElements::kinds()) {
    SCOPED_TRACE(kind.field);
    platform::Engine::reset();
    const Level without = LevelLibrary::parse(level + "}", "t.json", 1);
    const Level with = LevelLibrary::parse(level + ", \"" + kind.field +
                                               R"(": [{"at": 80, "size": [8, 8]}, {"at": 140, "size": [8, 8]}]})",
                                           "t.json", 1);
    ASSERT_TRUE(with.ok()) << with.error;
    SceneObject& plain = SceneObject::create("Plain");
    SceneObject& patched = SceneObject::create("Patched");
    plain.setActive(false);
    patched.setActive(false);
    LevelBuilder::build(without, {}, plain, {1, 0});
    LevelBuilder::build(with, {}, patched, {1, 0});
    // Taking the difference cancels triggers the level has anyway: if the plain build holds 1, the
    // patched one must hold 3.
    EXPECT_EQ(triggers(patched) - triggers(plain), 2);
  }
  platform::Engine::reset();
}
