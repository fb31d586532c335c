/*
 * Turns a Level description into scene objects under one container: ground, roads, bays,
 * passengers, obstacles, road actors and scenery. The merged scenery meshes are made beforehand by
 * sceneryMeshes and handed to build, which places them and adds the colliders from the same level
 * data. As build goes, it fills a LevelWiseControllingCity component with pointers to the markers,
 * arrow groups and figures it creates, in matching index order. Walking paths are worked out in
 * the bus's own frame, so figures can board wherever the bus stands.
 */
#include "scenes/LevelBuilder.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>

#include "art/BusModels.h"
#include "art/Surfaces.h"
#include "art/Textures.h"
#include "audio/RoadActorEngine.h"
#include "audio/WaterSplash.h"
#include "boarding/StoppingPointHandler.h"
#include "boarding/WayPointHandler.h"
#include "gameplay/LevelFailed.h"
#include "gameplay/LevelWiseControllingCity.h"
#include "gameplay/UiObjectController.h"
#include "levels/LevelElements.h"
#include "levels/LevelTheme.h"
#include "levels/RoadJunctions.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Application.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PointLight.h"
#include "scenery/HeliFanRotation.h"
#include "scenery/MudDrag.h"
#include "scenery/WaterMovement.h"
#include "scenes/Bridge.h"
#include "scenes/Models.h"
#include "scenes/RoadMeshes.h"
#include "scenes/RoundaboutIslands.h"
#include "scenes/StreetLamps.h"
#include "vehicle/PassengerController.h"

using platform::Collider;
using platform::SceneObject;

namespace {
constexpr float kDoorZ = BusModels::kDoorCentre.z;
// These places are in the bus's frame. The door is on the +x side, so adding to x steps away from
// the bus and subtracting steps in; outside stands at ground level, inside at floor height.
constexpr glm::vec3 kDoorOutside{BusModels::kDoorCentre.x + 1.6f, 0.0f, kDoorZ};
constexpr glm::vec3 kDoorInside{BusModels::kDoorCentre.x - 0.75f, BusModels::kFloorHeight, kDoorZ};
// The seat markers of every bus, and the driver's seat.
constexpr const glm::vec3 (&kSeats)[3] = BusModels::kSeats;
constexpr glm::vec3 kDriverSeat = BusModels::kDriverSeat;
constexpr float kWalkSpeed = 2.2f;
constexpr float kSceneryCell = 80.0f;    // metres: a few buildings or a grove a mesh
constexpr glm::vec2 kKerb{0.3f, 0.15f};  // metres across, high

SceneObject& marker(const std::string& name, SceneObject* parent, const Level::Pose& pose) {
  SceneObject& o = SceneObject::create(name, parent);
  o.transform().setPosition(pose.position);
  o.transform().setRotation(platform::fromHeading(pose.heading));
  return o;
}

Collider& trigger(SceneObject& object, glm::vec3 size, glm::vec3 centre) {
  auto& c = object.add<Collider>();
  c.isTrigger = true;
  c.size = size;
  c.center = centre;
  return c;
}

// The pose marks the foot of the box: its centre is lifted by half the height, so a 6 m box spans
// 0 to 6 above the pose. Not being a trigger, it blocks whatever hits it.
void solidBox(SceneObject* parent, const std::string& name, const Level::Pose& pose, glm::vec3 size) {
  SceneObject& o = marker(name, parent, pose);
  auto& c = o.add<Collider>();
  c.size = size;
  c.center = {0.0f, size.y * 0.5f, 0.0f};
}

// The trigger and the painted patch are both sized from the area, so what the player sees is what
// fails the level. Change them together.
void failureZone(SceneObject* parent, const std::string& name, const Level::Area& area) {
  SceneObject& zone = marker(name, parent, area.pose);
  zone.add<LevelFailed>();
  trigger(zone, area.size, {0.0f, area.size.y * 0.5f, 0.0f});
  // A red ground patch fenced with warning posts.
  auto mesh = std::make_shared<platform::Mesh>();
  // half.y holds half the depth, along z. An area 6 wide and 4 deep gives {3, 2}, so the posts
  // stand at x = ±3, z = ±2 in the zone's own axes.
  const glm::vec2 half{area.size.x * 0.5f, area.size.z * 0.5f};
  Models::addBox(*mesh, {0.0f, 0.03f, 0.0f}, {area.size.x, 0.04f, area.size.z}, {0.55f, 0.16f, 0.12f});
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      const glm::vec3 post{sx * half.x, 0.0f, sz * half.y};
      Models::addBox(*mesh, post + glm::vec3(0.0f, 0.7f, 0.0f), {0.12f, 1.4f, 0.12f}, glm::vec3(0.9f));
      Models::addBox(*mesh, post + glm::vec3(0.0f, 1.35f, 0.0f), {0.6f, 0.45f, 0.05f}, {0.95f, 0.1f, 0.08f});
    }
  }
  Models::meshObject("Hazard", &zone, mesh, Models::paint());
}
// The off-road hills: a lit mesh of the height grid, and the same grid as
// the ground the bus drives on when it leaves the track.
void hills(SceneObject& container, const Terrain& terrain, std::shared_ptr<platform::Material> surface) {
  // Vertices are stored relative to the grid's centre and the object is then moved there, while
  // heights stay as the terrain gives them because the object's y is 0. The collider shares that
  // object, so drawn and driven ground move together.
  auto mesh = std::make_shared<platform::Mesh>();
  const float step = terrain.spacing;
  const glm::vec2 centre = terrain.centre();
  for (int r = 0; r < terrain.rows; ++r) {
    for (int c = 0; c < terrain.columns; ++c) {
      const auto h = [&](int cc, int rr) {
        // A vertex on the border has no neighbour on one side; clamping makes it stand in for that
        // neighbour, so the lookups stay inside the grid.
        return terrain.height(std::clamp(cc, 0, terrain.columns - 1), std::clamp(rr, 0, terrain.rows - 1));
      };
      // The slope comes from the neighbours on either side, two steps apart. With a spacing of 4,
      // a left height of 1 and a right height of 3, the x part is -2 against a y of 8: a slope of
      // one in four, leaning away from the higher side.
      const glm::vec3 normal =
          glm::normalize(glm::vec3(h(c - 1, r) - h(c + 1, r), 2.0f * step, h(c, r - 1) - h(c, r + 1)));
      const glm::vec2 at = terrain.origin + glm::vec2(static_cast<float>(c), static_cast<float>(r)) * step - centre;
      mesh->vertices.push_back({{at.x, h(c, r), at.y}, normal, {at.x / 12.0f, at.y / 12.0f}});
    }
  }
  for (int r = 0; r + 1 < terrain.rows; ++r) {
    for (int c = 0; c + 1 < terrain.columns; ++c) {
      const auto i = static_cast<unsigned>(r * terrain.columns + c);
      const auto w = static_cast<unsigned>(terrain.columns);
      // Two triangles a square, wound so that they face up. With three columns the first square
      // gives 0, 3, 1 and 1, 3, 4. The last row and column start no square, hence the + 1 in both
      // loop tests.
      mesh->indices.insert(mesh->indices.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
    }
  }
  SceneObject& ground = Models::meshObject("Hills", &container, mesh, std::move(surface), false);
  ground.transform().setPosition({centre.x, 0.0f, centre.y});
  auto& field = ground.add<Collider>();
  field.shape = Collider::Shape::HeightField;
  field.heights = terrain.heights;
  field.heightColumns = terrain.columns;
  field.heightSpacing = step;
}
// Each kind of patch LevelElements declares, built by its field.
using ElementBuilder = void (*)(SceneObject& container, const Level::Area& area, std::size_t index);

// Mud slows the bus (MudDrag) and fails nothing.
void buildMud(SceneObject& container, const Level::Area& area, std::size_t index) {
  auto patch = std::make_shared<platform::Mesh>();
  // The patch is drawn 1 m wider on each side than the trigger below: an area 6 m wide shows 8 m
  // of mud, and the drag begins inside the visible edge. Its top, at 0.05, lies above the road
  // surfaces.
  Models::addBox(*patch, {0.0f, 0.035f, 0.0f}, {area.size.x + 2.0f, 0.03f, area.size.z}, glm::vec3(1.0f));
  SceneObject& mud =
      Models::meshObject("Mud" + std::to_string(index), &container, patch, Surfaces::get(Surface::Mud), false);
  mud.transform().setPosition(area.pose.position);
  mud.transform().setRotation(platform::fromHeading(area.pose.heading));
  mud.add<MudDrag>();
  trigger(mud, area.size, {0.0f, area.size.y * 0.5f, 0.0f});
}

// Keyed by the field name of a LevelElementKind. The loop in build looks a kind up with at(),
// which throws if the name is absent, so a kind added to LevelElements needs an entry here before
// a level uses it.
const std::map<std::string, ElementBuilder>& elementBuilders() {
  static const std::map<std::string, ElementBuilder> builders{{"mud", buildMud}};
  return builders;
}
}  // namespace

// Everything is baked in world coordinates and sorted into cells by its base position, so a
// building that juts over a cell's edge still belongs wholly to one mesh. Plain buildings, trees
// and rocks go into the painted cells; detailed buildings are split between all three sets because
// walls and roofs have materials of their own.
LevelBuilder::Scenery LevelBuilder::sceneryMeshes(const Level& level) {
  Models::Cells cells(kSceneryCell);
  Models::Cells facades(kSceneryCell);
  Models::Cells roofs(kSceneryCell);
  for (const Level::Building& b : level.buildings) {
    if (b.plain) {
      Models::addBox(cells.at(b.pose.position), b.pose.position + glm::vec3(0.0f, b.size.y * 0.5f, 0.0f), b.size,
                     b.colour, platform::fromHeading(b.pose.heading));
    } else {
      const glm::vec3 at = b.pose.position;
      Models::addBuilding(facades.at(at), roofs.at(at), cells.at(at), at, b.pose.heading, b.size, b.colour);
    }
  }
  for (const Level::Prop& t : level.trees) Models::addTree(cells.at(t.position), t.position, t.scale);
  unsigned seed = 1;
  // The seed depends only on the rock's place in the list (13, 26, 39 and so on), so adding or
  // removing a rock shifts the seeds of those after it.
  for (const Level::Prop& r : level.rocks) Models::addRock(cells.at(r.position), r.position, r.scale, seed++ * 13u);
  if (level.mode == 1) {
    // Hills on the horizon around the route.
    glm::vec3 centre{0.0f};
    // Averages the route's points, dividing each as it is added. With an empty route the loop
    // never runs, so there is no division by zero and the centre stays at the origin.
    for (const glm::vec3& p : level.route.points()) centre += p / static_cast<float>(level.route.points().size());
    for (int i = 0; i < 16; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 16.0f;
      const glm::vec3 at = centre + glm::vec3(std::sin(a), -6.0f, std::cos(a)) * 420.0f;
      Models::addRock(cells.at(at), at, 70.0f + 10.0f * static_cast<float>(i % 3), static_cast<unsigned>(i) * 7u);
    }
  }
  return {cells.meshes(), facades.meshes(), roofs.meshes()};
}

// Gives one path for each entry of level.passengerPaths, in the same order. The authored points
// are in the world; they are re-expressed relative to the pick-up bay, standing in for the bus
// parked there, and the boarding steps follow in the same frame. That is why build sets each
// mover's frame to the bus.
std::vector<platform::Path> LevelBuilder::passengerPaths(const Level& level) {
  std::vector<platform::Path> paths;
  for (std::size_t i = 0; i < level.passengerPaths.size(); ++i) {
    platform::Path path;
    // The bay index is clamped to the last bay: with two bays, a planned bay 5 becomes 1. With no
    // bays it is 0 and must not be used as an index, which the empty test below ensures; toBus
    // then stays the identity.
    const std::size_t bay =
        std::min(LevelRules::pickupBay(level.plan, i), level.bays.empty() ? 0 : level.bays.size() - 1);
    glm::mat4 toBus(1.0f);
    if (!level.bays.empty()) {
      const Level::Pose& b = level.bays[bay];
      // The bay's height is left out, so a waypoint keeps its own y. For a bay at (100, 0, 50)
      // with no turn, a waypoint at (103, 0, 50) becomes (3, 0, 0).
      const glm::mat4 bayPose = glm::translate(glm::mat4(1.0f), {b.position.x, 0.0f, b.position.z}) *
                                glm::mat4_cast(platform::fromHeading(b.heading));
      toBus = glm::inverse(bayPose);
    }
    for (const glm::vec3& p : level.passengerPaths[i]) path.waypoints.push_back(glm::vec3(toBus * glm::vec4(p, 1.0f)));
    // Seats repeat every three passengers: passenger 3 gets the seat of passenger 0.
    const glm::vec3 seat = kSeats[i % 3];
    // Up through the door, across to the aisle at x = 0, along it to the seat's row, then sideways
    // into the seat. The seat has to stay last, since build hangs the sitting event on the final
    // waypoint.
    path.waypoints.insert(path.waypoints.end(), {kDoorOutside,
                                                 kDoorInside,
                                                 {0.0f, BusModels::kFloorHeight, kDoorZ},
                                                 {0.0f, BusModels::kFloorHeight, seat.z},
                                                 seat});
    paths.push_back(std::move(path));
  }
  return paths;
}

// Also in the bus's frame, and made of boarding steps alone: from the door the driver heads
// straight for the aisle beside the driver's seat.
platform::Path LevelBuilder::driverPath() {
  return platform::Path{{kDoorOutside, kDoorInside, {0.0f, BusModels::kFloorHeight, kDriverSeat.z}, kDriverSeat}};
}

// A further 1.2 m out from the door, so 2.8 m from the door's centre, in the bus's frame.
glm::vec3 LevelBuilder::driverWaitingPlace() { return kDoorOutside + glm::vec3(1.2f, 0.0f, 0.0f); }

// A layout with just the bus's and the driver's starting markers. Its lists of bays, arrows and
// passengers are left unfilled.
void LevelBuilder::buildEmpty(SceneObject& container) {
  auto& layout = container.add<LevelWiseControllingCity>();
  layout.startPos = &marker("StartPos", &container, {}).transform();
  layout.driverPos = &marker("DriverPos", &container, {{14.0f, 0.0f, -4.3f}, -90.0f}).transform();
}

// Expects a fresh container and scenery made by sceneryMeshes from this same level: the meshes
// come from the one and the colliders from the other, so a mismatch would leave walls unseen or
// buildings without substance.
void LevelBuilder::build(const Level& level, const Scenery& scenery, SceneObject& container, const Context& context) {
  auto& layout = container.add<LevelWiseControllingCity>();
  // Chooses dirt tracks over asphalt, and leaves out kerbs and street lamps.
  const bool offroad = context.mode == 1;
  layout.startPos = &marker("StartPos", &container, level.busStart).transform();
  layout.driverPos = &marker("DriverPos", &container, level.driverStart).transform();

  // The district's ground, and its roads: dirt tracks off-road.
  const std::map<std::string, Surface> grounds{{"downtown", Surface::Concrete}, {"suburb", Surface::Grass},
                                               {"army-base", Surface::Dirt},    {"dock", Surface::Concrete},
                                               {"hills", Surface::Grass},       {"dunes", Surface::Sand},
                                               {"forest", Surface::Grass},      {"canyon", Surface::Rock}};
  // A district missing from the table gets no ground plane here. With a height grid, though, it
  // must be listed, as the at() below throws otherwise.
  if (const auto ground = grounds.find(level.district); ground != grounds.end()) {
    SceneObject& terrain = Models::meshObject("Terrain", &container, platform::Mesh::plane({2400.0f, 2400.0f}),
                                              Surfaces::get(ground->second), false);
    terrain.transform().setPosition({0.0f, 0.01f, 0.0f});  // over the mode's own ground
  }
  if (!level.terrain.empty()) hills(container, level.terrain, Surfaces::get(grounds.at(level.district)));
  // Surfaces are stacked a little apart so they don't flicker through each other: ground at 0.01,
  // dirt track at 0.02, junction paving at 0.025. The dirt texture repeats every 12 m.
  const auto roadNamed = [&](const std::string& name, const RouteLine& line) {
    if (!offroad) {
      Models::road(name, &container, line.points(), level.roadWidth);
      return;
    }
    std::vector<glm::vec3> raised = line.points();
    for (glm::vec3& p : raised) p.y += 0.02f;  // above the ground
    Models::meshObject(name, &container, platform::Mesh::ribbon(raised, level.roadWidth, 1.0f / 12.0f),
                       Surfaces::get(Surface::Dirt), false);
  };
  // The roads drawn: the route (to where the bus pulls up when it backs
  // into its last bay) and the side roads, each only between the junctions
  // where it crosses another; a junction is one patch without lane marks.
  std::vector<RouteLine> drawn{level.backIn() ? level.route.until(level.reverseFrom) : level.route};
  // The route must stay at index 0: the loops below use it to pick the road's name, its kerb
  // openings and its roundabout mouths.
  drawn.insert(drawn.end(), level.roads.begin(), level.roads.end());
  std::vector<const RouteLine*> lines;
  // These point into drawn, so they are taken once it has its final size; growing it later could
  // move the lines and leave the pointers dangling.
  for (const RouteLine& line : drawn) lines.push_back(&line);
  const RoadJunctions junctions(lines, level.roadWidth);
  // City kerbs are raised stones along both edges, open at junctions, at
  // the bays (where the passengers step up), on bridges and at a yard's mouth.
  std::vector<RoadJunctions::Stretch> openings;
  for (const float at : level.bayDistances) {
    // Distances run along the drawn route. If a bay were 12 m long, one at 100 would open the kerb
    // from 92 to 109. A bay beyond the drawn end, as when the route is cut short for reversing,
    // needs no opening.
    if (at < drawn.front().length()) openings.push_back({at - Level::kBaySize.y * 0.5f - 2.0f, at + 9.0f});
  }
  for (const Level::Area& bridge : level.bridges) {
    float at = 0.0f;
    // Writes into `at` how far along the route the bridge lies. A 20 m bridge found at 150 opens
    // the kerb from 140 to 160.
    drawn.front().distanceTo(bridge.pose.position, &at);
    openings.push_back({at - bridge.size.z * 0.5f, at + bridge.size.z * 0.5f});
  }
  if (level.backIn()) {
    float mouth = 0.0f;
    drawn.front().distanceTo(level.yard.pose.position, &mouth);
    openings.push_back({mouth - level.yard.size.z * 0.5f, mouth + level.yard.size.z * 0.5f});
  }
  // Round a ring the route is the ring's own road, and where it runs onto
  // and off the ring it is paved plain, as a junction.
  std::vector<RoadJunctions::Stretch> mouths, onRings;
  for (const Level::Roundabout& r : level.roundabouts) {
    // With mouthFrom 100, onRing 110, offRing 140 and mouthTo 150, the marked road stops at 100
    // and resumes at 150, plain paving covers 100 to 110 and 140 to 150, and the route's kerb is
    // open from 110 to 140.
    mouths.push_back({r.mouthFrom, r.onRing});
    mouths.push_back({r.offRing, r.mouthTo});
    onRings.push_back({r.mouthFrom, r.mouthTo});
    openings.push_back({r.onRing, r.offRing});
  }
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const std::string name = i == 0 ? "Road" : "SideRoad" + std::to_string(i - 1);
    const std::vector<RoadJunctions::Stretch> stretches =
        i == 0 ? RoadJunctions::without(junctions.stretches(i), onRings) : junctions.stretches(i);
    // Once cut by from(), a line measures from its new start, so until() takes a length: the
    // stretch 30 to 50 is from(30).until(20).
    for (const auto& [from, to] : stretches) roadNamed(name, drawn[i].from(from).until(to - from));
    if (offroad) continue;
    for (const float side : {-1.0f, 1.0f}) {
      // Places the kerb's middle half its width outside the road, so its inner face meets the
      // asphalt: on an 8 m road that is 4 + 0.15 = 4.15 m from the centre line.
      const float offset = side * (level.roadWidth * 0.5f + kKerb.x * 0.5f);
      for (const auto& [from, to] :
           junctions.kerb(i, offset, i == 0 ? openings : std::vector<RoadJunctions::Stretch>{})) {
        const auto stones = RoadMeshes::kerb(drawn[i].from(from).until(to - from).offset(offset), kKerb.x, kKerb.y);
        SceneObject& kerb = Models::meshObject(name + (side < 0.0f ? "KerbLeft" : "KerbRight"), &container, stones,
                                               Surfaces::get(Surface::Kerb));
        // Solid: a wheel climbs it, a bus rides up onto it.
        auto& solid = kerb.add<Collider>();
        solid.shape = Collider::Shape::Mesh;
        // The collider takes plain triangles, three positions in a row, so the shared vertices are
        // written out once for each index.
        for (const unsigned index : stones->indices) solid.meshVertices.push_back(stones->vertices[index].position);
      }
    }
  }
  // A city junction is the road's own asphalt, from beside its lane marks.
  auto asphalt = std::make_shared<platform::Material>();
  asphalt->name = "road";
  asphalt->texture = Textures::road();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    std::vector<RoadJunctions::Stretch> paved = junctions.crossings(i);
    if (i == 0) paved.insert(paved.end(), mouths.begin(), mouths.end());
    for (const auto& [from, to] : paved) {
      const std::vector<glm::vec3> line = drawn[i].from(from).until(to - from).points();
      if (offroad) {
        Models::meshObject("Junction", &container,
                           RoadMeshes::paving(line, level.roadWidth, 0.025f, {}, glm::vec2(1.0f / 12.0f)),
                           Surfaces::get(Surface::Dirt), false);
      } else {
        // Across the road the texture coordinate is held at 0.25, with a scale of zero, so lane
        // marks can't appear whatever the width; along it the asphalt repeats every 12 m.
        Models::meshObject("Junction", &container,
                           RoadMeshes::paving(line, level.roadWidth, 0.025f, {0.25f, 0.0f}, {0.0f, 1.0f / 12.0f}),
                           asphalt, false);
      }
    }
  }
  RoundaboutIslands::build(level, container);
  if (level.backIn()) {
    auto slab = std::make_shared<platform::Mesh>();
    // The slab's top is at 0.03, just above the paving, so the yard shows where the two overlap.
    Models::addBox(*slab, {0.0f, 0.015f, 0.0f}, {level.yard.size.x, 0.03f, level.yard.size.z}, glm::vec3(1.0f));
    SceneObject& yard =
        Models::meshObject("Yard", &container, slab, Surfaces::get(offroad ? Surface::Dirt : Surface::Concrete), false);
    yard.transform().setPosition(level.yard.pose.position);
    yard.transform().setRotation(platform::fromHeading(level.yard.pose.heading));
    // At night a floodlight on the warehouse lights the bay and the yard.
    if (LevelTheme::of(level.theme).night && !platform::Application::headless()) {
      // Backing in happens at the last bay, the same one marked tail first below.
      const Level::Pose& bay = level.bays.back();
      const glm::quat facing = platform::fromHeading(bay.heading);
      // Half a bay's length and 1.3 m more behind the bay's centre, 6.2 m up. The lamp head's mesh
      // is baked at this world position, so its object stays unmoved, while the light gets the
      // position through its transform.
      const glm::vec3 head =
          bay.position - facing * platform::kForward * (Level::kBaySize.y * 0.5f + 1.3f) + glm::vec3(0.0f, 6.2f, 0.0f);
      auto lampHead = std::make_shared<platform::Mesh>();
      Models::addBox(*lampHead, head, {1.2f, 0.35f, 0.5f}, glm::vec3(1.0f), facing);
      auto glow = Models::material("floodlight", {1.0f, 0.95f, 0.85f});
      glow->unlit = true;
      glow->emission = 1.0f;
      Models::meshObject("FloodlightHead", &container, lampHead, glow, false);
      auto& lamp = SceneObject::create("Floodlight", &container).add<platform::PointLight>();
      lamp.color = {1.0f, 0.95f, 0.85f};
      lamp.intensity = 2.4f;
      lamp.range = 34.0f;
      lamp.spotAngle = 70.0f;
      lamp.transform().setPosition(head);
      // The tilt is on the right of the product, so it turns about the lamp's own sideways axis
      // and the bay's heading applies afterwards. Swapped, the tilt would be about the world's
      // axis and go askew for turned bays.
      lamp.transform().setRotation(facing * glm::angleAxis(glm::radians(-50.0f), platform::kRight));
    }
  }
  // The route as points, for whoever follows it (the autopilot).
  SceneObject& route = SceneObject::create("Route", &container);
  // Uses the whole route, including any reversing part that the drawn road leaves out. The
  // children are created in driving order.
  for (std::size_t i = 0; i < level.route.points().size(); ++i) {
    SceneObject::create("P" + std::to_string(i), &route).transform().setPosition(level.route.points()[i]);
  }

  SceneObject& bays = SceneObject::create("Bays", &container);
  for (std::size_t k = 0; k < level.bays.size(); ++k) {
    layout.vehicleParkPos.push_back(&marker("Bay" + std::to_string(k), &bays, level.bays[k]).transform());
    // Runs parallel to vehicleParkPos, one flag a bay. With three bays and a backed-in finish the
    // flags are false, false, true.
    layout.tailFirst.push_back(level.backIn() && k + 1 == level.bays.size());
  }
  SceneObject& arrows = SceneObject::create("Arrows", &container);
  for (std::size_t k = 0; k < level.arrows.size(); ++k) {
    SceneObject& groupObject = SceneObject::create("ArrowsBay" + std::to_string(k), &arrows);
    for (std::size_t a = 0; a < level.arrows[k].size(); ++a) {
      SceneObject& arrow = Models::routeArrow("Arrow" + std::to_string(a), &groupObject);
      arrow.transform().setPosition(level.arrows[k][a].position);
      arrow.transform().setRotation(platform::fromHeading(level.arrows[k][a].heading));
    }
    // Each group starts hidden; its place in arrowsPickPointWise is the index of its bay.
    groupObject.setActive(false);
    layout.arrowsPickPointWise.push_back(&groupObject);
  }

  // Passengers wait, disabled, until their bay is held.
  SceneObject& civilians = SceneObject::create("Civilians", &container);
  SceneObject& waiting = SceneObject::create("PassengerPickPos", &container);
  const glm::vec3 uniforms[] = {{0.33f, 0.40f, 0.24f}, {0.38f, 0.36f, 0.26f}, {0.28f, 0.36f, 0.30f}};
  std::vector<platform::Path> paths = passengerPaths(level);
  for (std::size_t i = 0; i < level.passengers.size(); ++i) {
    layout.passengerPickPos.push_back(&marker("Wait" + std::to_string(i), &waiting, level.passengers[i]).transform());
    SceneObject& figure = Models::soldier("Passenger" + std::to_string(i), &civilians, uniforms[i % 3]);
    figure.add<platform::Animator>();
    auto& mover = figure.add<platform::PathMover>();
    mover.speed = kWalkSpeed;
    mover.frame = context.bus;
    auto& passenger = figure.add<PassengerController>();
    passenger.setEnabled(false);
    // The same three marks are shared by all the passengers. Without a UI, or with fewer than
    // three marks, the fields are left as they are.
    if (context.ui && context.ui->check.size() >= 3) {
      passenger.check = context.ui->check[0];
      passenger.check1 = context.ui->check[1];
      passenger.check2 = context.ui->check[2];
    }
    passenger.anim = context.okAnimator;
    passenger.civilianParent = &civilians.transform();
    // Passengers and paths are separate lists in the level, so a passenger beyond the last path
    // gets no events.
    if (i < paths.size()) {
      // The seat is the last waypoint: two authored points and the five boarding steps make seven,
      // so sitting is tied to index 6. The callbacks hold a reference to the controller, which
      // lives on the same figure as the mover, so keep the two together.
      const int seat = static_cast<int>(paths[i].waypoints.size()) - 1;
      mover.addEvent(seat, [&passenger] { passenger.SitNow(); });
      mover.addEvent(0, [&passenger] { passenger.StopAndTurnArround(); });
    }
    figure.setActive(false);  // the layout shows it in its place
    layout.civilainsToPick.push_back(&figure);
  }

  // Pick-ups and obstacles along the route.
  const float gateWidth = level.roadWidth + 1.5f;
  for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
    SceneObject& gate = Models::checkpointGate("CheckPoint" + std::to_string(i), &container, gateWidth);
    gate.transform().setPosition(level.checkpoints[i].position);
    gate.transform().setRotation(platform::fromHeading(level.checkpoints[i].heading));
    gate.setTag("CheckPoint");
    // The gate and its trigger are 0.75 m wider than the road on each side, so a bus at the road's
    // edge still passes through both.
    trigger(gate, {gateWidth, 5.0f, 2.0f}, {0.0f, 2.5f, 0.0f});
  }
  for (std::size_t i = 0; i < level.coinBoxes.size(); ++i) {
    SceneObject& coin = Models::coinBox("CoinBox" + std::to_string(i), &container);
    coin.transform().setPosition(level.coinBoxes[i]);
    coin.setTag("CoinBox");
    trigger(coin, {2.6f, 3.0f, 2.6f}, {0.0f, 1.5f, 0.0f});
  }
  for (std::size_t i = 0; i < level.checkposts.size(); ++i) {
    SceneObject& post = Models::checkpostBarrier("Checkpost" + std::to_string(i), &container, level.roadWidth);
    post.transform().setPosition(level.checkposts[i].position);
    post.transform().setRotation(platform::fromHeading(level.checkposts[i].heading));
    post.setTag("checkpost");
    // The arm's animator and the trigger sit on one object. The trigger is 18 m long and centred
    // on the arm, so it reaches 9 m out on either side, whichever way the bus comes.
    post.add<platform::Animator>().kind = platform::Animator::Kind::Barrier;
    // Long enough that the arm is up before the bus reaches it.
    trigger(post, {level.roadWidth + 2.0f, 4.0f, 18.0f}, {0.0f, 2.0f, 0.0f});
  }
  for (std::size_t i = 0; i < level.water.size(); ++i) {
    const Level::Area& area = level.water[i];
    SceneObject& water = Models::water("Water" + std::to_string(i), &container, {area.size.x, area.size.z});
    water.transform().setPosition(area.pose.position + glm::vec3(0.0f, 0.05f, 0.0f));
    water.transform().setRotation(platform::fromHeading(area.pose.heading));
    water.setTag("Water");
    water.add<WaterMovement>().scrollSpeed = 0.05f;
    auto& splash = water.add<platform::AudioSource>();
    splash.clip = platform::SoundBank::get("splash");
    splash.spatial = true;
    water.add<WaterSplash>().splash = &splash;
    // Sunk by 0.3 so the box starts below the surface: an area 1 m high spans -0.3 to 0.7 around
    // the water object.
    trigger(water, area.size, {0.0f, area.size.y * 0.5f - 0.3f, 0.0f});
  }
  for (std::size_t i = 0; i < level.failureZones.size(); ++i) {
    failureZone(&container, "FailureZone" + std::to_string(i), level.failureZones[i]);
  }
  // Fords are shallow: water to look at, nothing that fails the level.
  for (std::size_t i = 0; i < level.fords.size(); ++i) {
    const Level::Area& area = level.fords[i];
    SceneObject& ford = Models::water("Ford" + std::to_string(i), &container, {area.size.x, area.size.z});
    ford.transform().setPosition(area.pose.position + glm::vec3(0.0f, 0.06f, 0.0f));
    ford.transform().setRotation(platform::fromHeading(area.pose.heading));
    // Unlike the water above, a ford gets neither the tag, nor a trigger, nor a splash.
    ford.add<WaterMovement>().scrollSpeed = 0.08f;
  }
  for (std::size_t i = 0; i < level.bridges.size(); ++i)
    Bridge::build("Bridge" + std::to_string(i), &container, level.bridges[i]);
  // Goes through the declared kinds and not the level's own entries, so the building order is that
  // of LevelElements and a kind the level lacks is skipped.
  for (const LevelElementKind& kind : LevelElements::kinds()) {
    const auto found = level.elements.find(kind.field);
    if (found == level.elements.end()) continue;
    const ElementBuilder build = elementBuilders().at(kind.field);
    for (std::size_t i = 0; i < found->second.size(); ++i) build(container, found->second[i], i);
  }

  // Road actors on their loops, and the points on the route that halt them.
  const std::vector<glm::vec3> colours{{0.69f, 0.23f, 0.18f}, {0.18f, 0.36f, 0.69f}, {0.85f, 0.85f, 0.8f}};
  for (std::size_t i = 0; i < level.roadActors.size(); ++i) {
    const Level::Actor& a = level.roadActors[i];
    const std::string name = "RoadActor" + std::to_string(i);
    // The waypoints hang from the container, not from the actor; as its children they would move
    // along with it and it could never reach them.
    SceneObject& chain = SceneObject::create(name + "Waypoints", &container);
    for (std::size_t w = 0; w < a.waypoints.size(); ++w) {
      SceneObject::create("W" + std::to_string(w), &chain).transform().setPosition(a.waypoints[w]);
    }
    Models::Actor actor = Models::roadActor(name, &container, a.colour);
    auto& driver = actor.root->add<WayPointHandler>();
    driver.WayPoints = &chain.transform();
    driver.MoveSpeed = a.speed;
    driver.RotationSpeed = 2.0f;
    // Kinematic, so WayPointHandler's movement drives the body and collisions don't push it off
    // its loop.
    actor.root->add<platform::RigidBody>().setKinematic(true);
    auto& body = actor.root->add<Collider>();
    body.size = {1.9f, 1.9f, 4.4f};
    body.center = {0.0f, 1.0f, 0.0f};
    // A child of the actor, so the spatial sound travels with it.
    auto& engine = SceneObject::create(name + "Engine", actor.root).add<platform::AudioSource>();
    engine.clip = platform::SoundBank::get("engine-1");
    engine.loop = true;
    engine.spatial = true;
    actor.root->add<RoadActorEngine>().engine = &engine;
    std::vector<HeliFanRotation*> wheels;
    for (SceneObject* wheel : actor.wheels) wheels.push_back(&wheel->add<HeliFanRotation>());
    for (std::size_t s = 0; s < a.stoppingPoints.size(); ++s) {
      const Level::Area& area = a.stoppingPoints[s];
      SceneObject& stop = marker(name + "Stop" + std::to_string(s), &container, area.pose);
      trigger(stop, area.size, {0.0f, area.size.y * 0.5f, 0.0f});
      auto& handler = stop.add<StoppingPointHandler>();
      // Each stopping point gets the driver and the wheel spinners of its own actor, so that it
      // can halt the movement and the turning wheels together. The stop itself stays fixed in the
      // world.
      handler.wph = &driver;
      handler.wheelRot = wheels;
    }
  }

  // Scenery: a mesh a cell, and a solid box for everything the bus can hit.
  SceneObject& looks = SceneObject::create("Scenery", &container);
  // The cell meshes already hold world coordinates, so their objects are not moved.
  for (const auto& mesh : scenery.painted) Models::meshObject("SceneryCell", &looks, mesh, Models::paint());
  for (const auto& mesh : scenery.facades) {
    Models::meshObject("SceneryFacades", &looks, mesh, Surfaces::get(Surface::Facade));
  }
  for (const auto& mesh : scenery.roofs) Models::meshObject("SceneryRoofs", &looks, mesh, Surfaces::get(Surface::Roof));
  // Street lamps light a city at night; looks only, so a headless run goes without.
  if (!offroad && LevelTheme::of(level.theme).night && !platform::Application::headless()) {
    StreetLamps::build(level, container);
  }
  SceneObject& solids = SceneObject::create("SceneryColliders", &container);
  for (std::size_t i = 0; i < level.buildings.size(); ++i) {
    // Plain and detailed buildings alike get one box of the level's size, at the pose that
    // sceneryMeshes drew them from.
    solidBox(&solids, "Building" + std::to_string(i), level.buildings[i].pose, level.buildings[i].size);
  }
  for (std::size_t i = 0; i < level.trees.size(); ++i) {
    // Only the trunk is solid, and it grows with the tree: at scale 2 it is 1 m across and 6 m
    // high.
    solidBox(&solids, "Tree" + std::to_string(i), {level.trees[i].position, 0.0f},
             glm::vec3(0.5f, 3.0f, 0.5f) * level.trees[i].scale);
    // The crown stops the chase camera short of the leaves; the bus and
    // every trigger pass it by.
    SceneObject& crown = marker("TreeCrown" + std::to_string(i), &solids, {level.trees[i].position, 0.0f});
    auto& leaves = crown.add<Collider>();
    leaves.cameraOnly = true;
    leaves.shape = Collider::Shape::Sphere;
    // At scale 1 the ball spans 1.8 to 5.0 m above the ground, overlapping the top of the 3 m
    // trunk box.
    leaves.radius = 1.6f * level.trees[i].scale;
    leaves.center = {0.0f, 3.4f * level.trees[i].scale, 0.0f};
  }
  for (std::size_t i = 0; i < level.rocks.size(); ++i) {
    const float s = level.rocks[i].scale;
    // One box stands for the rock's uneven shape: at scale 2 it is 3.2 m across and 1.6 m high.
    solidBox(&solids, "Rock" + std::to_string(i), {level.rocks[i].position, 0.0f}, {1.6f * s, 0.8f * s, 1.6f * s});
  }
}
