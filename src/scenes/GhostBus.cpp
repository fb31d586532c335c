/*
 * Plays a recorded run back as a tinted, see-through bus. `expect` parks the run in file-level
 * variables; `place` then takes it, builds the model under a holder object, gives it its own
 * copies of the materials and sets it at the first pose. From there `lateUpdate` samples the run
 * through `poseAt`, rolls the wheels by the ground covered and picks an opacity from the distance
 * to the player's bus, which `fade` writes into the copies. `expect` has to come before `place`,
 * or no ghost is built.
 */
#include "scenes/GhostBus.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "art/BusModels.h"
#include "gameplay/LevelControlling.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PointLight.h"
#include "scenes/VehicleCatalog.h"

using platform::Replay;
using platform::SceneObject;

namespace {
std::vector<Replay::Pose> expectedPoses;
int expectedBus = 0;

// A cold, pale, faintly glowing bus: plainly not a real one.
constexpr glm::vec3 kTint{0.55f, 0.85f, 1.0f};
// A red channel of 1.0 becomes 1.0 * 0.4 + 0.55 * 0.6 = 0.73.
constexpr float kTintShare = 0.6f;
constexpr float kGlow = 0.45f;
constexpr float kAlphaSteps = 16.0f;  // fades in steps, so the renderer redoes little

// Depth first, starting with the components on `root` itself.
template <class T>
void eachBelow(SceneObject& root, const auto& visit) {
  for (T* t : root.getAll<T>()) visit(*t);
  for (platform::Transform* child : root.transform().children()) eachBelow<T>(child->object(), visit);
}
}  // namespace

void GhostBus::expect(std::vector<Replay::Pose> poses, int bus) {
  expectedPoses = std::move(poses);
  expectedBus = bus;
}

void GhostBus::place(platform::Scene& scene, const VehicleCatalog& catalog) {
  std::vector<Replay::Pose> run = std::move(expectedPoses);
  // A moved-from vector has no promised content, so it is emptied by hand; a second `place`
  // without a new `expect` then builds nothing.
  expectedPoses.clear();
  if (run.empty() || catalog.count() == 0) return;
  const VehicleEntry& entry = catalog.at(LevelControlling::busIndex(expectedBus, catalog.count()));
  SceneObject& holder = scene.create("GhostBus");
  auto& ghost = holder.add<GhostBus>();
  const BusModels::Bus made = BusModels::bus("GhostBusModel", entry.model, entry.colour, entry.geometry, &holder);
  ghost.model = made.root;
  ghost.wheels = made.wheels;
  ghost.wheelRadius = entry.geometry.wheelRadius;
  ghost.poses = std::move(run);
  ghost.startTime = platform::Time::time();
  // Its lamps glow but light nothing: the player's beams keep the lamp slots.
  eachBelow<platform::PointLight>(*ghost.model, [](platform::PointLight& lamp) { lamp.setEnabled(false); });
  // Keyed by the original, so parts that shared a material share one copy, and fading never
  // touches materials used outside the ghost.
  std::map<const platform::Material*, std::shared_ptr<platform::Material>> copies;
  eachBelow<platform::MeshRenderer>(*ghost.model, [&](platform::MeshRenderer& part) {
    part.castShadows = false;
    // Its windows are left out: the whole bus is see-through already.
    if (!part.material || part.material->transparent) {
      part.setEnabled(false);
      return;
    }
    std::shared_ptr<platform::Material>& copy = copies[part.material.get()];
    if (!copy) {
      copy = std::make_shared<platform::Material>(*part.material);
      copy->transparent = true;
      copy->color = glm::vec4(glm::mix(glm::vec3(copy->color), kTint, kTintShare), copy->color.a);
      copy->emission = std::max(copy->emission, kGlow);
      // The alpha from before any fading is kept, so `fade` scales from it and repeated fades
      // don't compound.
      ghost.materials_.emplace_back(copy, part.material->color.a);
    }
    part.material = copy;
  });
  // `alpha_` starts at -1, so this first call can't be skipped as unchanged.
  ghost.fade(kAlpha);
  // Set now, or the first `lateUpdate` would count the jump from the model's initial place as
  // ground rolled.
  const Replay::Pose first = poseAt(ghost.poses, 0.0f);
  ghost.model->transform().setPosition(first.position);
  ghost.model->transform().setRotation(first.rotation);
}

// The poses must be sorted by time. Past the last pose the bus stays there.
Replay::Pose GhostBus::poseAt(const std::vector<Replay::Pose>& poses, float time) {
  if (poses.empty()) return {};
  const auto after =
      std::upper_bound(poses.begin(), poses.end(), time, [](float t, const Replay::Pose& p) { return t < p.time; });
  if (after == poses.begin()) return poses.front();
  if (after == poses.end()) return poses.back();
  const Replay::Pose& a = *(after - 1);
  const Replay::Pose& b = *after;
  const float span = b.time - a.time;
  // With poses at 1.0 s and 1.5 s, a time of 1.2 s gives k = 0.2 / 0.5 = 0.4.
  const float k = span > 0.0f ? (time - a.time) / span : 1.0f;
  return {time, glm::mix(a.position, b.position, k), glm::slerp(a.rotation, b.rotation, k)};
}

void GhostBus::lateUpdate() {
  if (!model) return;
  const Replay::Pose pose = poseAt(poses, static_cast<float>(platform::Time::time() - startTime));
  // Measured before the model is moved below; after that the difference would be zero.
  const glm::vec3 moved = pose.position - model->transform().position();
  // Only movement along the bus's forward axis counts, so reversing rolls the wheels back: 0.44 m
  // on a 0.44 m radius is one radian. The remainder keeps the angle within one turn, where a float
  // stays precise.
  spin_ = std::fmod(spin_ - glm::dot(moved, model->transform().forward()) / wheelRadius, 6.2831853f);
  for (SceneObject* wheel : wheels) wheel->transform().setLocalRotation(glm::angleAxis(spin_, platform::kRight));
  model->transform().setPosition(pose.position);
  model->transform().setRotation(pose.rotation);
  float alpha = kAlpha;
  if (const LevelControlling* level = LevelControlling::instance()) {
    if (const SceneObject* bus = level->selectedBus()) {
      const float apart = glm::length(bus->transform().position() - pose.position);
      // At 5.75 m the share is 3.25 / 6.5 = 0.5, so alpha is 0.2. With no level or no selected
      // bus, alpha stays at `kAlpha`.
      alpha *= std::clamp((apart - kFadeNear) / (kFadeFar - kFadeNear), 0.0f, 1.0f);
    }
  }
  // Shares below 1/32, about 2.7 m apart, round to zero and hide the model.
  fade(std::round(alpha / kAlpha * kAlphaSteps) / kAlphaSteps * kAlpha);
}

void GhostBus::fade(float alpha) {
  if (alpha == alpha_) return;
  alpha_ = alpha;
  // Only the model is switched off, not the holder carrying this behaviour, so updates go on and
  // can bring it back.
  model->setActive(alpha > 0.0f);
  for (auto& [material, own] : materials_) material->color.a = own * alpha;
}
