/*
 * Chooses where lamp poles stand along the route and the roads, then builds them. places() walks
 * each line, tries spots on alternating sides and keeps those that standsFree() accepts. build()
 * turns each kept pose into boxes and a light of its own. The boxes are gathered into meshes by
 * ground cell, so the mesh objects can be made only after the last pole has been added.
 */
#include "scenes/StreetLamps.h"

#include <cmath>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PointLight.h"
#include "scenes/Models.h"

namespace {
constexpr float kPoleHeight = 6.0f;
constexpr float kArm = 1.6f;  // metres the head reaches out over the road
constexpr glm::vec3 kPoleColour{0.22f, 0.23f, 0.25f};
constexpr float kCell = 80.0f;  // as the rest of the scenery, so far cells can be left out

// Turns the point into the area's own axes, then compares it with half the size plus the margin:
// 10 wide with margin 0.5 accepts x within 5.5 of the middle. Height is ignored.
bool inside(const Level::Area& area, glm::vec3 p, float margin) {
  const glm::vec3 local = glm::inverse(platform::fromHeading(area.pose.heading)) * (p - area.pose.position);
  return std::abs(local.x) < area.size.x * 0.5f + margin && std::abs(local.z) < area.size.z * 0.5f + margin;
}

bool standsFree(const Level& level, glm::vec3 p) {
  // Half the kerb gap is left as slack. With a road 8 wide a pole stands 5.2 from its own centre
  // line and the limit is 4.6, so its own road does not reject it on a straight, while a crossing
  // road does.
  const float road = level.roadWidth * 0.5f + StreetLamps::kKerbGap * 0.5f;
  if (level.route.distanceTo(p) < road) return false;
  for (const RouteLine& line : level.roads) {
    if (line.distanceTo(p) < road) return false;
  }
  for (const Level::Building& b : level.buildings) {
    if (inside({b.pose, b.size}, p, 0.5f)) return false;
  }
  for (const auto* areas : {&level.water, &level.failureZones, &level.fords, &level.bridges}) {
    for (const Level::Area& a : *areas) {
      if (inside(a, p, 0.5f)) return false;
    }
  }
  if (level.backIn() && inside(level.yard, p, 0.5f)) return false;  // the yard has its floodlight
  for (const auto* poses : {&level.bays, &level.passengers}) {
    for (const Level::Pose& q : *poses) {
      if (glm::distance(glm::vec2(q.position.x, q.position.z), glm::vec2(p.x, p.z)) < StreetLamps::kClearance)
        return false;
    }
  }
  return true;
}

void placeAlong(const Level& level, const RouteLine& line, std::vector<Level::Pose>& into) {
  int side = 1;
  // Lamps alternate every 16 m from 8 m on: right at 8 and 40, left at 24 and 56, which gives 32 m
  // on each side. The side flips even when a spot is refused, so a gap does not shift the pattern.
  // A line of 8 m or less gets none.
  for (float s = StreetLamps::kSpacing * 0.25f; s < line.length(); s += StreetLamps::kSpacing * 0.5f, side = -side) {
    const glm::vec3 along = line.directionAt(s);
    const glm::vec3 right{-along.z, 0.0f, along.x};
    const glm::vec3 at =
        line.pointAt(s) + right * (static_cast<float>(side) * (level.roadWidth * 0.5f + StreetLamps::kKerbGap));
    // The arm reaches towards the road: the pole faces it.
    const float heading = line.headingAt(s) + (side > 0 ? -90.0f : 90.0f);
    if (standsFree(level, at)) into.push_back({at, heading});
  }
}
}  // namespace

std::vector<Level::Pose> StreetLamps::places(const Level& level) {
  std::vector<Level::Pose> poles;
  placeAlong(level, level.route, poles);
  for (const RouteLine& line : level.roads) placeAlong(level, line, poles);
  return poles;
}

void StreetLamps::build(const Level& level, platform::SceneObject& container) {
  using platform::SceneObject;
  SceneObject& root = SceneObject::create("StreetLamps", &container);
  // Poles and heads are kept apart because they are drawn with different materials.
  Models::Cells poles(kCell), heads(kCell);
  for (const Level::Pose& pole : places(level)) {
    const glm::quat facing = platform::fromHeading(pole.heading);
    const glm::vec3 out = facing * platform::kForward;
    const glm::vec3 head = pole.position + out * kArm + glm::vec3(0.0f, kPoleHeight - 0.2f, 0.0f);
    platform::Mesh& steel = poles.at(pole.position);
    Models::addBox(steel, pole.position + glm::vec3(0.0f, kPoleHeight * 0.5f, 0.0f), {0.18f, kPoleHeight, 0.18f},
                   kPoleColour, facing);
    // Centred half way along its length, so the arm spans from the pole's axis to the middle of
    // the head.
    Models::addBox(steel, pole.position + out * (kArm * 0.5f) + glm::vec3(0.0f, kPoleHeight - 0.05f, 0.0f),
                   {0.1f, 0.1f, kArm}, kPoleColour, facing);
    // Filed under the pole's position, not the head's, so a head near a cell border stays in the
    // same cell as its pole.
    Models::addBox(heads.at(pole.position), head, {0.4f, 0.12f, 0.7f}, glm::vec3(1.0f), facing);
    auto& lamp = SceneObject::create("Lamp", &root).add<platform::PointLight>();
    lamp.color = {1.0f, 0.82f, 0.55f};  // sodium-warm
    lamp.intensity = 1.8f;
    lamp.range = 18.0f;
    lamp.spotAngle = 75.0f;
    // The head is 0.12 thick, so 0.15 below its middle puts the light just under the box.
    lamp.transform().setPosition(head - glm::vec3(0.0f, 0.15f, 0.0f));
    lamp.transform().setRotation(facing * glm::angleAxis(glm::radians(-90.0f), platform::kRight));  // down
  }
  auto glow = Models::material("street lamp", {1.0f, 0.88f, 0.62f});
  glow->unlit = true;
  glow->emission = 1.0f;
  for (const auto& mesh : poles.meshes()) Models::meshObject("LampPoles", &root, mesh, Models::paint());
  for (const auto& mesh : heads.meshes()) Models::meshObject("LampHeads", &root, mesh, glow, false);
}
