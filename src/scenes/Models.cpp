/*
 * Builds low-poly models out of coloured boxes, spheres and cylinders. Buildings, trees and rocks
 * are appended to meshes the caller passes in, so many can share one mesh; Cells hands out such
 * meshes by ground area. The other builders create scene objects under a parent, with anything
 * that must move on its own as a separate child whose origin is its pivot. Ground is y = 0, and
 * fronts face -Z. Signal colours are read while a model is built, so a later palette change does
 * not reach models already made.
 */
#include "scenes/Models.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "art/SignalColours.h"
#include "art/Surfaces.h"
#include "art/Textures.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/SpriteFactory.h"
#include "scenery/SI_Spinner.h"

using platform::Mesh;
using platform::SceneObject;

namespace {
constexpr glm::vec3 kGlass{0.16f, 0.22f, 0.30f};
constexpr glm::vec3 kRubber{0.08f, 0.08f, 0.09f};
constexpr glm::vec3 kSkin{0.85f, 0.66f, 0.50f};
constexpr glm::vec3 kBoot{0.12f, 0.10f, 0.08f};

// Scale applies first, then rotation, then the move, so sizes are given along the model's own axes
// and the position is never scaled or turned.
glm::mat4 placeMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

// The source sphere has radius 1, so `scale` is the radius along each axis. The quaternion (1, 0,
// 0, 0) has w first and means no rotation.
void addSphere(Mesh& into, glm::vec3 centre, glm::vec3 scale, glm::vec3 colour, int segments = 8) {
  into.append(*Mesh::sphere(1.0f, segments), placeMatrix(centre, glm::quat(1, 0, 0, 0), scale), colour);
}

void addCylinder(Mesh& into, glm::vec3 centre, float radius, float height, glm::vec3 colour, glm::quat rotation,
                 int segments = 12) {
  into.append(*Mesh::cylinder(radius, height, segments), placeMatrix(centre, rotation), colour);
}

}  // namespace

// Each piece is first built around the origin with its foot at y = 0, then moved by one shared
// frame, so walls, roof and door turn together although they end up in three different meshes.
void Models::addBuilding(Mesh& walls, Mesh& roof, Mesh& painted, glm::vec3 position, float headingDegrees,
                         glm::vec3 size, glm::vec3 colour) {
  const glm::mat4 frame = placeMatrix(position, platform::fromHeading(headingDegrees));
  // The facade's picture draws the windows, floor by floor from the ground.
  Mesh localWalls;
  addBox(localWalls, {0.0f, size.y * 0.5f, 0.0f}, size, colour);
  walls.append(localWalls, frame);
  Mesh localRoof;
  // The slab is 0.3 thick and centred 0.15 above the walls, so its underside meets their top. It
  // overhangs by 0.2 on each side.
  addBox(localRoof, {0.0f, size.y + 0.15f, 0.0f}, {size.x + 0.4f, 0.3f, size.z + 0.4f}, glm::vec3(1.0f));
  roof.append(localRoof, frame);
  Mesh localPaint;
  // Centred at size.y + 0.8 and 1.0 high, this box starts at size.y + 0.3, exactly on top of the
  // roof slab.
  addBox(localPaint, {size.x * 0.2f, size.y + 0.8f, size.z * 0.1f}, {1.6f, 1.0f, 1.4f}, glm::vec3(0.55f));
  // The door stands on the ground at the -Z wall, its back face touching the wall and its front
  // 0.06 proud, so the two never share a plane.
  addBox(localPaint, {0.0f, 1.1f, -size.z * 0.5f - 0.03f}, {1.4f, 2.2f, 0.06f}, glm::vec3(0.25f, 0.18f, 0.12f));
  painted.append(localPaint, frame);
}

void Models::addTree(Mesh& into, glm::vec3 position, float scale) {
  const glm::vec3 s{scale};
  Mesh local;
  addCylinder(local, {0.0f, 1.2f, 0.0f}, 0.18f, 2.4f, {0.36f, 0.25f, 0.15f}, glm::quat(1, 0, 0, 0), 6);
  // The lower crown reaches from 1.7 to 4.3 and so hides the trunk's top at 2.4; the upper one
  // ends at 5.0, making a tree of scale 1 five units tall.
  addSphere(local, {0.0f, 3.0f, 0.0f}, {1.5f, 1.3f, 1.5f}, {0.22f, 0.45f, 0.18f}, 6);
  addSphere(local, {0.3f, 4.0f, 0.2f}, {1.1f, 1.0f, 1.1f}, {0.27f, 0.52f, 0.20f}, 6);
  into.append(local, placeMatrix(position, glm::quat(1, 0, 0, 0), s));
}

void Models::addRock(Mesh& into, glm::vec3 position, float scale, unsigned seed) {
  // A squashed, turned low-poly sphere; the seed varies shape and shade.
  const float a = static_cast<float>(seed % 7) / 7.0f;
  // Dividing by 7 first makes b change only after a has run through its seven values, which gives
  // 35 different rocks before they repeat. Seed 10 gives a = 3/7 and b = 1/5, so at scale 1 the
  // radii are about 1.17, 0.66 and 0.96.
  const float b = static_cast<float>((seed / 7) % 5) / 5.0f;
  const glm::vec3 shape{scale * (1.0f + 0.4f * a), scale * (0.6f + 0.3f * b), scale * (0.9f + 0.3f * b)};
  const glm::vec3 colour = glm::vec3(0.48f, 0.44f, 0.40f) * (0.85f + 0.3f * a);
  // The centre is raised by only half the vertical radius, so a quarter of the rock's height is
  // sunk and it does not seem to balance on a point. With a radius of 0.66 it reaches from -0.33
  // to 0.99.
  into.append(*Mesh::sphere(1.0f, 5),
              placeMatrix(position + glm::vec3(0.0f, shape.y * 0.5f, 0.0f), glm::angleAxis(a * 6.28f, platform::kUp),
                          shape),
              colour);
}

// Each part is modelled relative to its joint, not to the soldier's feet: arms and legs hang below
// y = 0, so rotating the part's object swings it from shoulder or hip. A name that is not matched
// falls through to the leg, which is how "LegL" and "LegR" get theirs.
std::shared_ptr<Mesh> Models::soldierPart(const std::string& part, glm::vec3 uniform) {
  auto mesh = std::make_shared<Mesh>();
  Mesh& m = *mesh;
  const glm::vec3 darker = uniform * 0.75f;
  if (part == "Body") {
    addBox(m, {0.0f, 0.33f, 0.0f}, {0.46f, 0.62f, 0.26f}, uniform);
    addBox(m, {0.0f, 0.05f, 0.0f}, {0.48f, 0.1f, 0.28f}, {0.2f, 0.16f, 0.1f});
    addBox(m, {0.0f, 0.38f, 0.15f}, {0.34f, 0.4f, 0.1f}, darker);  // pack
  } else if (part == "Head") {
    addBox(m, {0.0f, 0.02f, 0.0f}, {0.1f, 0.08f, 0.1f}, kSkin);
    addSphere(m, {0.0f, 0.15f, 0.0f}, glm::vec3(0.12f), kSkin, 8);
    addSphere(m, {0.0f, 0.22f, 0.0f}, {0.15f, 0.09f, 0.16f}, darker, 8);
    addBox(m, {0.0f, 0.19f, -0.12f}, {0.2f, 0.02f, 0.06f}, darker);
    addBox(m, {0.0f, 0.15f, 0.06f}, {0.25f, 0.16f, 0.13f}, darker);  // helmet over the back of the head
  } else if (part == "ArmL" || part == "ArmR") {
    addBox(m, {0.0f, -0.28f, 0.0f}, {0.13f, 0.58f, 0.14f}, uniform);
    addBox(m, {0.0f, -0.62f, 0.0f}, {0.1f, 0.1f, 0.1f}, kSkin);
  } else {
    addBox(m, {0.0f, -0.42f, 0.0f}, {0.17f, 0.84f, 0.19f}, darker);
    addBox(m, {0.0f, -0.86f, -0.04f}, {0.18f, 0.1f, 0.28f}, kBoot);
  }
  return mesh;
}

SceneObject& Models::soldier(const std::string& name, SceneObject* parent, glm::vec3 uniform) {
  SceneObject& root = SceneObject::create(name, parent);
  struct Joint {
    const char* name;
    glm::vec3 at;
  };
  // The names serve both as child object names and as the keys soldierPart compares, so change
  // them in both places. The heights fit the part meshes: hips at 0.9 put the boot soles, 0.91
  // below, at about ground level.
  const Joint joints[] = {{"Body", {0.0f, 0.9f, 0.0f}},  {"Head", {0.0f, 1.52f, 0.0f}},  {"ArmL", {-0.3f, 1.45f, 0.0f}},
                          {"ArmR", {0.3f, 1.45f, 0.0f}}, {"LegL", {-0.12f, 0.9f, 0.0f}}, {"LegR", {0.12f, 0.9f, 0.0f}}};
  for (const Joint& joint : joints) {
    SceneObject& part = meshObject(joint.name, &root, soldierPart(joint.name, uniform), paint());
    part.transform().setLocalPosition(joint.at);
  }
  return root;
}

// `width` is the span to close, centred on the root. The booth and the arm's pivot stand on the -X
// side.
SceneObject& Models::checkpostBarrier(const std::string& name, SceneObject* parent, float width) {
  SceneObject& root = SceneObject::create(name, parent);
  auto posts = std::make_shared<Mesh>();
  const float half = width * 0.5f;
  addBox(*posts, {-half - 0.4f, 0.6f, 0.0f}, {0.5f, 1.2f, 0.5f}, {0.75f, 0.72f, 0.6f});
  addBox(*posts, {half + 0.3f, 0.5f, 0.0f}, {0.2f, 1.0f, 0.2f}, {0.75f, 0.72f, 0.6f});
  // The guard booth beside the road.
  addBox(*posts, {-half - 2.2f, 1.3f, 0.0f}, {2.2f, 2.6f, 2.2f}, {0.55f, 0.5f, 0.38f});
  addBox(*posts, {-half - 2.2f, 2.7f, 0.0f}, {2.6f, 0.2f, 2.6f}, {0.35f, 0.3f, 0.22f});
  addBox(*posts, {-half - 1.08f, 1.6f, 0.0f}, {0.05f, 0.9f, 1.4f}, kGlass);
  meshObject("Posts", &root, posts, paint());

  // The arm's origin sits on the near post and the stripes run outwards from x = 0, so rotating
  // this object lifts the whole bar about that post.
  SceneObject& arm = SceneObject::create("Arm", &root);
  arm.transform().setLocalPosition({-half - 0.4f, 1.1f, 0.0f});
  auto stripes = std::make_shared<Mesh>();
  // At least two stripes keep both colours on a narrow barrier and keep the divisions below away
  // from zero. A width of 7 gives 8 stripes over a length of 7.7, each 0.9625 long.
  const int count = std::max(2, static_cast<int>(width / 0.8f));
  // From the pivot at -half - 0.4, this length ends at half + 0.3, the centre of the far post.
  const float length = width + 0.7f;
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i) + 0.5f) * length / static_cast<float>(count);
    addBox(*stripes, {x, 0.0f, 0.0f}, {length / static_cast<float>(count), 0.16f, 0.12f},
           i % 2 == 0 ? glm::vec3(0.85f, 0.1f, 0.08f) : glm::vec3(0.95f));
  }
  meshObject("ArmMesh", &arm, stripes, paint());
  return root;
}

SceneObject& Models::coinBox(const std::string& name, SceneObject* parent) {
  SceneObject& root = SceneObject::create(name, parent);
  SceneObject& burst = SceneObject::create("Burst", &root);
  burst.transform().setLocalPosition({0.0f, 1.2f, 0.0f});
  auto& particles = burst.add<platform::ParticleSystem>();
  // Playing from the start, so it sprays the moment the pick-up shows it.
  particles.rate = 60.0f;
  particles.spread = 1.0f;
  particles.speed = 4.0f;
  const glm::vec3 gold = SignalColours::current().coin;
  particles.color = {gold, 1.0f};
  particles.glow = 0.6f;
  particles.lifetime = 0.8f;
  particles.play();
  // Hidden until the object is activated. It is a child of the root and not of the crate or coin,
  // so neither spin turns it and either can be hidden without it.
  burst.setActive(false);

  auto crate = std::make_shared<Mesh>();
  addBox(*crate, {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), {0.62f, 0.45f, 0.22f});
  for (const float y : {0.08f, 0.92f}) addBox(*crate, {0.0f, y, 0.0f}, {1.04f, 0.12f, 1.04f}, {0.4f, 0.28f, 0.14f});
  SceneObject& box = meshObject("Crate", &root, crate, paint());
  box.add<SI_Spinner>().m_spin = {0.0f, 40.0f, 0.0f};

  auto coin = std::make_shared<Mesh>();
  // The quarter turn stands the disc on its edge. Lying flat, it would look the same at every
  // angle of its spin about the vertical.
  addCylinder(*coin, glm::vec3(0.0f), 0.45f, 0.1f, gold, glm::angleAxis(glm::radians(90.0f), platform::kRight), 16);
  SceneObject& spin = meshObject("Coin", &root, coin, paint());
  spin.transform().setLocalPosition({0.0f, 1.8f, 0.0f});
  spin.add<SI_Spinner>().m_spin = {0.0f, 180.0f, 0.0f};
  return root;
}

// `width` runs between the pillars' centres, so the clear opening is 0.35 narrower. The arch mesh
// is the root itself, and "Flash" is its inactive child.
SceneObject& Models::checkpointGate(const std::string& name, SceneObject* parent, float width) {
  auto arch = std::make_shared<Mesh>();
  const float half = width * 0.5f;
  const glm::vec3 green = SignalColours::current().checkpoint;
  addBox(*arch, {-half, 2.5f, 0.0f}, {0.35f, 5.0f, 0.35f}, green);
  addBox(*arch, {half, 2.5f, 0.0f}, {0.35f, 5.0f, 0.35f}, green);
  addBox(*arch, {0.0f, 5.1f, 0.0f}, {width + 0.35f, 0.5f, 0.35f}, green);
  addBox(*arch, {0.0f, 5.1f, -0.2f}, {width * 0.5f, 0.3f, 0.05f}, glm::vec3(0.95f));
  SceneObject& root = meshObject(name, parent, arch, paint());
  SceneObject& flash = SceneObject::create("Flash", &root);
  flash.transform().setLocalPosition({0.0f, 3.0f, 0.0f});
  auto& particles = flash.add<platform::ParticleSystem>();
  particles.rate = 80.0f;
  particles.spread = 1.0f;
  particles.speed = 5.0f;
  // A lighter shade of the gate's colour, capped at 1 per channel: 0.5 becomes 0.775, while 0.8
  // would pass 1 and is held there.
  particles.color = {glm::min(green * 1.35f + 0.1f, glm::vec3(1.0f)), 1.0f};
  particles.glow = 0.6f;
  particles.play();
  flash.setActive(false);
  return root;
}

SceneObject& Models::water(const std::string& name, SceneObject* parent, glm::vec2 size) {
  return meshObject(name, parent, Mesh::plane(size, size / 8.0f), Surfaces::get(Surface::Water), false);
}

SceneObject& Models::road(const std::string& name, SceneObject* parent, const std::vector<glm::vec3>& line,
                          float width) {
  auto m = std::make_shared<platform::Material>();
  m->name = "road";
  m->texture = Textures::road();
  // A copy, so the caller's line keeps its own heights for whatever else is laid along it.
  std::vector<glm::vec3> raised = line;
  for (glm::vec3& p : raised) p.y += 0.02f;  // above the ground, below the markings
  return meshObject(name, parent, Mesh::ribbon(raised, width, 1.0f / 12.0f), m, false);
}

// size.x is the width and size.y the length along Z. The outline is centred on those edges, and
// the end bars are longer by `t` to fill the corners.
SceneObject& Models::parkingBay(const std::string& name, SceneObject* parent, glm::vec2 size) {
  auto outline = std::make_shared<Mesh>();
  const float hx = size.x * 0.5f, hz = size.y * 0.5f, t = 0.25f, y = 0.04f;
  const glm::vec3 edge = SignalColours::current().bay;
  addBox(*outline, {-hx, y, 0.0f}, {t, 0.04f, size.y}, edge);
  addBox(*outline, {hx, y, 0.0f}, {t, 0.04f, size.y}, edge);
  addBox(*outline, {0.0f, y, -hz}, {size.x + t, 0.04f, t}, edge);
  addBox(*outline, {0.0f, y, hz}, {size.x + t, 0.04f, t}, edge);
  for (int i = 0; i < 4; ++i) {
    // Four stripes at a fixed spacing from the +Z end: for a length of 12 they lie at z = 5.2,
    // 4.3, 3.4 and 2.5. Their number does not follow the size, so a bay much shorter than 4 would
    // not hold them.
    const float z = hz - 0.8f - static_cast<float>(i) * 0.9f;
    addBox(*outline, {0.0f, y, z}, {size.x - 0.6f, 0.04f, 0.18f}, glm::vec3(0.95f),
           glm::angleAxis(glm::radians(20.0f), platform::kUp));
  }
  auto m = material("bay", glm::vec3(1.0f));
  m->emission = 0.4f;
  return meshObject(name, parent, outline, m, false);
}

SceneObject& Models::routeArrow(const std::string& name, SceneObject* parent) {
  auto chevron = std::make_shared<Mesh>();
  // Two bars meeting at the tip (towards -Z), flat on the road.
  for (const float side : {-1.0f, 1.0f}) {
    // The offset and the angle belong together: half the bar's length, 0.85, times sin 40° is
    // about 0.55, which brings both front ends to x = 0. Change one and the tip opens or crosses.
    addBox(*chevron, {side * 0.55f, 0.06f, 0.0f}, {0.45f, 0.06f, 1.7f}, SignalColours::current().route,
           glm::angleAxis(glm::radians(side * 40.0f), platform::kUp));
  }
  auto m = material("arrow", glm::vec3(1.0f));
  m->emission = 0.6f;
  return meshObject(name, parent, chevron, m, false);
}

SceneObject& Models::entryMarker(const std::string& name, SceneObject* parent, glm::vec3 toDoor) {
  SceneObject& marker = SceneObject::create(name, parent);
  const glm::vec3 gold = SignalColours::current().door;
  // Every bus's marker shares one glow, and so one texture, while the colour holds.
  static std::weak_ptr<platform::Material> shared;
  static glm::vec3 sharedGold{0.0f};
  std::shared_ptr<platform::Material> glow = shared.lock();
  // The weak pointer does not keep the material alive, so it is rebuilt once its last user is
  // gone. A changed colour also makes a new one, and markers built earlier keep theirs.
  if (!glow || sharedGold != gold) {
    sharedGold = gold;
    glow = material("entryRing", glm::vec3(1.0f));
    glow->texture = platform::SpriteFactory::softRing(128, glm::vec4(gold, 0.9f));
    glow->transparent = true;
    glow->emission = 0.5f;
    shared = glow;
  }
  SceneObject& ring = meshObject("Ring", &marker, Mesh::plane({2.6f, 2.6f}), glow, false);
  ring.transform().setLocalPosition({0.0f, 0.18f, 0.0f});

  // A shaft and a head of two bars, pointing down at the door.
  auto arrow = std::make_shared<Mesh>();
  addBox(*arrow, {0.0f, 0.75f, 0.0f}, {0.22f, 0.8f, 0.22f}, gold);
  for (const float side : {-1.0f, 1.0f}) {
    addBox(*arrow, {side * 0.2f, 0.2f, 0.0f}, {0.2f, 0.7f, 0.2f}, gold,
           glm::angleAxis(glm::radians(side * 45.0f), platform::kForward));
  }
  auto lit = material("entryArrow", glm::vec3(1.0f));
  lit->emission = 0.45f;
  SceneObject& over = meshObject("Arrow", &marker, arrow, lit, false);
  over.transform().setLocalPosition(toDoor);
  over.add<SI_Spinner>().m_spin = {0.0f, 120.0f, 0.0f};
  return marker;
}

// The returned Actor holds plain pointers to the root and wheels, for use only while those scene
// objects exist.
Models::Actor Models::roadActor(const std::string& name, SceneObject* parent, glm::vec3 colour) {
  Actor made;
  SceneObject& root = SceneObject::create(name, parent);
  made.root = &root;
  auto body = std::make_shared<Mesh>();
  addBox(*body, {0.0f, 0.85f, 0.0f}, {1.9f, 0.8f, 4.4f}, colour);
  addBox(*body, {0.0f, 1.55f, 0.4f}, {1.7f, 0.65f, 2.2f}, colour * 0.9f);
  addBox(*body, {0.0f, 1.55f, -0.72f}, {1.6f, 0.55f, 0.05f}, kGlass);
  addBox(*body, {0.0f, 1.55f, 1.52f}, {1.6f, 0.5f, 0.05f}, kGlass);
  for (const float side : {-1.0f, 1.0f}) {
    addBox(*body, {side * 0.86f, 1.55f, 0.4f}, {0.02f, 0.5f, 1.9f}, kGlass);
    addBox(*body, {side * 0.65f, 0.95f, -2.21f}, {0.35f, 0.18f, 0.04f}, {1.0f, 0.97f, 0.8f});
  }
  meshObject("CarBody", &root, body, paint());
  auto tyre = std::make_shared<Mesh>();
  addCylinder(*tyre, glm::vec3(0.0f), 0.38f, 0.28f, kRubber, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)),
              10);
  // A bar across the hub, slightly wider than the tyre, so that it shows on both sides and makes
  // the rolling visible.
  addBox(*tyre, glm::vec3(0.0f), {0.3f, 0.1f, 0.6f}, glm::vec3(0.5f));
  for (const float z : {-1.4f, 1.4f}) {
    for (const float side : {-1.0f, 1.0f}) {
      // All four wheels use the one tyre mesh. The name takes the count before the push, so they
      // run Wheel0 to Wheel3, the front (-Z) pair first and -X before +X, in the same order as
      // `wheels`.
      SceneObject& wheel = meshObject("Wheel" + std::to_string(made.wheels.size()), &root, tyre, paint());
      wheel.transform().setLocalPosition({side * 0.9f, 0.38f, z});
      made.wheels.push_back(&wheel);
    }
  }
  return made;
}

// Only x and z choose the cell, and the mesh is not shifted to it, so callers still add geometry
// at its full position. floor keeps the cells even across zero: with a size of 50, x = -10 falls
// in cell -1, where a plain cast would put it in 0 along with x = 10.
Mesh& Models::Cells::at(glm::vec3 position) {
  const std::pair<int, int> cell{static_cast<int>(std::floor(position.x / size_)),
                                 static_cast<int>(std::floor(position.z / size_))};
  // Indexing adds an empty pointer for a new cell, filled just below. The mesh lives on the heap,
  // so the returned reference stays good while other cells are added.
  std::shared_ptr<Mesh>& mesh = cells_[cell];
  if (!mesh) mesh = std::make_shared<Mesh>();
  return *mesh;
}

// The meshes are shared with the map, not copied, so anything added later through `at` shows up in
// them too. const covers the map but not the meshes it points to, which is why they can be trimmed
// here. With no cells the result is empty.
std::vector<std::shared_ptr<Mesh>> Models::Cells::meshes() const {
  std::vector<std::shared_ptr<Mesh>> all;
  for (const auto& [cell, mesh] : cells_) {
    mesh->shrinkToFit();
    all.push_back(mesh);
  }
  return all;
}
