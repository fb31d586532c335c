/*
 * Puts a grass disc and a three-box monument at the centre of each roundabout in the level, all
 * parented to the given container. Heights stack up from the lawn's top, so changing one constant
 * moves everything above it. The monument alone is given a collider here.
 */
#include "scenes/RoundaboutIslands.h"

#include <string>

#include "art/Surfaces.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "scenes/Models.h"

using platform::SceneObject;

namespace {
constexpr float kLawnHeight = 0.15f;  // level with the kerb stones
constexpr float kKerbWidth = 0.3f;
const glm::vec3 kPlinth{5.0f, 1.2f, 5.0f};
const glm::vec3 kColumn{1.4f, 9.0f, 1.4f};
}  // namespace

void RoundaboutIslands::build(const Level& level, SceneObject& container) {
  for (std::size_t i = 0; i < level.roundabouts.size(); ++i) {
    const Level::Roundabout& r = level.roundabouts[i];
    const std::string name = "Roundabout" + std::to_string(i);
    // The kerb ring takes the outer 0.3 of the island: a radius of 8 leaves a lawn of 7.7.
    const float lawn = r.islandRadius(level.roadWidth) - kKerbWidth;
    SceneObject& grass = Models::meshObject(name + "Lawn", &container, platform::Mesh::cylinder(lawn, kLawnHeight, 48),
                                            Surfaces::get(Surface::Grass), false);
    grass.transform().setPosition(r.centre + glm::vec3(0.0f, kLawnHeight * 0.5f, 0.0f));

    auto monument = std::make_shared<platform::Mesh>();
    // Each box is placed by its middle: the plinth at 0.75 ends at 1.35, the column at 5.85 ends
    // at 10.35, and the cap at 10.75 sits on that with half its 0.8 height.
    Models::addBox(*monument, {0.0f, kLawnHeight + kPlinth.y * 0.5f, 0.0f}, kPlinth, {0.62f, 0.60f, 0.56f});
    Models::addBox(*monument, {0.0f, kLawnHeight + kPlinth.y + kColumn.y * 0.5f, 0.0f}, kColumn, {0.78f, 0.76f, 0.70f});
    Models::addBox(*monument, {0.0f, kLawnHeight + kPlinth.y + kColumn.y + 0.4f, 0.0f}, {0.6f, 0.8f, 0.6f},
                   {0.80f, 0.64f, 0.25f});
    SceneObject& stone = Models::meshObject(name + "Monument", &container, monument, Models::paint());
    stone.transform().setPosition(r.centre);
    auto& solid = stone.add<platform::Collider>();
    // One box with the plinth's 5 x 5 footprint for the full 10.2 of plinth and column, its middle
    // at half that height.
    solid.size = {kPlinth.x, kPlinth.y + kColumn.y, kPlinth.z};
    solid.center = {0.0f, (kPlinth.y + kColumn.y) * 0.5f, 0.0f};
  }
}
