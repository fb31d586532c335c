/*
 * Turns a vehicle's speed, skid and wheel positions into trailing particles and flat strips on the
 * ground. The first frame finds the vehicle and builds the emitter and the strips' renderer. Each
 * update then sets the emission rate and, during a slide, adds segments to a bounded list from
 * which the whole mesh is rebuilt. Water contact works apart from this, with its own burst.
 */
#include "art/WheelEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr std::size_t kMostMarks = 240;  // older marks fade out of the list
constexpr float kMarkStep = 0.4f;        // metres between mark segments
constexpr float kMarkWidth = 0.32f;
constexpr float kSlideMarks = 0.35f;  // skid share from which tyres leave marks
}  // namespace

void WheelEffects::onFirstFrame() {
  vehicle_ = object().get<platform::VehicleController>();
  const platform::SceneObject* city = platform::SceneObject::find("cityMode");
  // Decided once, here: a missing or inactive cityMode counts as off-road, and switching it later
  // changes nothing.
  dusty_ = !(city && city->activeInHierarchy());

  platform::SceneObject& dust = platform::SceneObject::create("Dust", &object());
  if (vehicle_) {
    const auto& g = vehicle_->geometry;
    dust.transform().setLocalPosition({0.0f, 0.3f, g.bodyCentre.z + g.bodySize.z * 0.5f});
  }
  dust_ = &dust.add<platform::ParticleSystem>();
  dust_->rate = 0.0f;
  dust_->lifetime = 1.6f;
  dust_->speed = 2.6f;
  dust_->spread = 1.0f;
  dust_->size = 1.9f;
  dust_->gravity = {0.0f, 0.4f, 0.0f};
  dust_->color = {0.82f, 0.72f, 0.56f, 0.32f};
  if (rainy) {
    // Fine water thrown up and back: quicker, lower and paler than dust.
    dust_->lifetime = 0.5f;
    dust_->speed = 3.0f;
    dust_->size = 0.7f;
    dust_->gravity = {0.0f, -4.0f, 0.0f};
    dust_->color = {0.86f, 0.9f, 0.95f, 0.16f};
  }
  dust_->play();

  // World-space, so marks stay where they were laid.
  platform::SceneObject& marks = platform::SceneObject::create("TyreMarks");
  marks_ = &marks.add<platform::MeshRenderer>();
  marks_->castShadows = false;
  auto look = std::make_shared<platform::Material>();
  look->name = "tyre marks";
  look->color = {0.08f, 0.08f, 0.08f, 0.55f};
  look->transparent = true;
  marks_->material = std::move(look);
}

void WheelEffects::update() {
  if (!vehicle_) return;
  const float speed = std::abs(vehicle_->speed());
  // Nothing up to a speed of 3, then proportional up to 12: 6 gives 22.5, 12 and above give 45.
  // Reversing counts too.
  if (dust_) dust_->rate = (dusty_ || rainy) && speed > 3.0f ? std::min(speed / 12.0f, 1.0f) * 45.0f : 0.0f;
  layMarks();
}

void WheelEffects::layMarks() {
  const auto& wheels = vehicle_->wheelVisuals;
  // The loop below reads wheels 2 and 3, hence the need for four.
  const bool sliding = vehicle_->skid() > kSlideMarks && wheels.size() >= 4;
  if (!sliding) {
    // Ends the strip, so the next slide starts at its own place instead of being joined to this
    // one by a long streak.
    marking_ = false;
    return;
  }
  const float radius = vehicle_->geometry.wheelRadius;
  bool laid = false;
  for (std::size_t i = 0; i < 2; ++i) {
    glm::vec3 tread = wheels[2 + i]->transform().position();
    tread.y -= radius - 0.03f;  // just above the ground, under the tyre
    if (!marking_) {
      lastTread_[i] = tread;
    } else if (glm::distance(tread, lastTread_[i]) >= kMarkStep) {
      laid_.push_back({lastTread_[i], tread});
      // Moves only when a segment is laid, so short steps add up: at 0.15 m a frame, the third
      // reaches 0.45 and lays one.
      lastTread_[i] = tread;
      laid = true;
    }
  }
  // Set after the loop, so both wheels record a starting point on a slide's first frame.
  marking_ = true;
  while (laid_.size() > kMostMarks) laid_.pop_front();
  if (laid) rebuildMarks();
}

void WheelEffects::rebuildMarks() {
  // A fresh mesh each time: the renderer keeps what it merged per mesh.
  auto mesh = std::make_shared<platform::Mesh>();
  for (const Mark& mark : laid_) {
    const glm::vec3 along = mark.to - mark.from;
    // Level and square to the travel, 0.16 to each side; the tiny offset keeps normalize from a
    // zero vector when the wheel moved only vertically.
    const glm::vec3 side = glm::normalize(glm::vec3(-along.z, 0.0f, along.x) + glm::vec3(1e-6f)) * (kMarkWidth * 0.5f);
    const auto first = static_cast<unsigned>(mesh->vertices.size());
    for (const glm::vec3& p : {mark.from - side, mark.from + side, mark.to + side, mark.to - side}) {
      mesh->vertices.push_back({p, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}});
    }
    // The side is to the left of the way the wheel went, so this winding faces up.
    mesh->indices.insert(mesh->indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  if (marks_) marks_->mesh = std::move(mesh);
}

void WheelEffects::onTriggerEnter(platform::Collider& other) {
  if (!other.object().compareTag("Water")) return;
  platform::SceneObject& splash = platform::SceneObject::create("Splash");
  // Placed once in the world, so the splash stays behind as the bus moves on.
  splash.transform().setPosition(transform().position());
  auto& drops = splash.add<platform::ParticleSystem>();
  drops.burst = 90;
  drops.rate = 60.0f;
  drops.looping = false;
  drops.duration = 0.6f;
  drops.lifetime = 1.4f;
  drops.speed = 7.0f;
  drops.spread = 0.45f;
  drops.size = 0.5f;
  drops.gravity = {0.0f, -9.0f, 0.0f};
  drops.color = {0.85f, 0.93f, 1.0f, 0.8f};
  drops.play();
}
