/*
 * Poses child objects from named parameters once a frame. The first update finds the parts and
 * stores their rest poses; every pose is then computed from that rest, not from the last frame, so
 * errors do not add up. A figure's parameters choose a state and target weights; the weights move
 * there at a fixed rate and scale swing, seat and breathing into one rotation and one drop per
 * part. A barrier only turns its arm.
 */
#include "platform/motion/Animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kBlendPerSecond = 6.0f;  // a state change settles in about 1/6 s
constexpr float kLegSwing = 30.0f;       // degrees either way at full stride
constexpr float kArmSwing = 25.0f;
constexpr float kSitLegAngle = 90.0f;
constexpr float kSitArmAngle = 20.0f;  // hands towards the knees
constexpr float kBreathsPerSecond = 0.25f;
constexpr float kBreathRise = 0.01f;
constexpr float kBarrierOpenAngle = 80.0f;
constexpr float kBarrierDegreesPerSecond = 120.0f;

const char* const kFigureParts[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

// Depth first: a child's whole subtree is searched before its next sibling, and the root itself is
// never a match.
SceneObject* findBelow(const SceneObject& root, const std::string& name) {
  for (Transform* child : root.transform().children()) {
    if (child->object().name() == name) return &child->object();
    if (SceneObject* deeper = findBelow(child->object(), name)) return deeper;
  }
  return nullptr;
}

// An object is not below itself, and a null ancestor gives false, so without a "Body" each part
// takes its own drop.
bool isBelow(const SceneObject& object, const SceneObject* ancestor) {
  for (const SceneObject* p = object.parent(); p && ancestor; p = p->parent()) {
    if (p == ancestor) return true;
  }
  return false;
}

// Stops exactly on the target: 0.95 towards 1 with a step of 0.1 gives 1.
float approach(float value, float target, float step) {
  return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

Animator::Parameters& told() {
  static Animator::Parameters names;
  return names;
}

// Walk cycles per second for a speed: faster strides as it goes faster, not proportionally.
float cycleRate(float speed) { return 1.5f * std::sqrt(speed); }
}  // namespace

void Animator::setParameters(Parameters names) { told() = std::move(names); }

const Animator::Parameters& Animator::parameters() { return told(); }

// A name never set reads false, and find() keeps the lookup from adding it.
bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::update() {
  if (!partsFound_) findParts();
  const float dt = Time::deltaTime();
  if (kind == Kind::Figure) {
    poseFigure(dt);
  } else {
    poseBarrier(dt);
  }
}

void Animator::findParts() {
  // Set before the search, so a part missing now is not looked for again.
  partsFound_ = true;
  if (kind == Kind::Barrier) {
    if (SceneObject* arm = findBelow(object(), "Arm")) {
      parts_.push_back(Part{"Arm", arm, arm->transform().localPosition(), arm->transform().localRotation(), false});
    }
    return;
  }
  const SceneObject* body = findBelow(object(), "Body");
  for (const char* name : kFigureParts) {
    if (SceneObject* found = findBelow(object(), name)) {
      // Left and right swing in opposite phase, each arm against its leg.
      const std::string_view limb = name;
      parts_.push_back(Part{name, found, found->transform().localPosition(), found->transform().localRotation(),
                            isBelow(*found, body),
                            limb == "LegL"   ? 1.0f
                            : limb == "LegR" ? -1.0f
                                             : 0.0f,
                            limb == "ArmL"   ? -1.0f
                            : limb == "ArmR" ? 1.0f
                                             : 0.0f});
    }
  }
}

Animator::Part* Animator::part(const std::string& name) {
  for (Part& p : parts_) {
    if (p.name == name && p.object) return &p;
  }
  return nullptr;
}

void Animator::poseFigure(float dt) {
  const Parameters& names = parameters();
  const bool sitting = getBool(names.sit);
  const float speed = std::max(getFloat(names.speed), 0.0f);
  // With the walk bool set but no speed, the state is "Walk" while the limbs stay still.
  const bool striding = !sitting && speed > 0.0f;
  state_ = sitting ? "Sit" : (getBool(names.walk) || speed > 0.0f) ? "Walk" : "Idle";

  const float blend = kBlendPerSecond * dt;
  // Below speed 1 the stride shrinks too: 0.5 swings the legs 15 degrees instead of 30.
  walkWeight_ = approach(walkWeight_, striding ? std::min(speed, 1.0f) : 0.0f, blend);
  sitWeight_ = approach(sitWeight_, sitting ? 1.0f : 0.0f, blend);
  idleWeight_ = approach(idleWeight_, state_ == "Idle" ? 1.0f : 0.0f, blend);
  // The phase stands still when striding ends, so the limbs fade to rest from where they were. At
  // speed 4 it runs 1.5 * 2 = 3 cycles a second.
  if (striding) phase_ = std::fmod(phase_ + kTwoPi * cycleRate(speed) * dt, kTwoPi);
  breath_ = std::fmod(breath_ + kTwoPi * kBreathsPerSecond * dt, kTwoPi);

  const float swing = std::sin(phase_) * walkWeight_;
  // Breathing is subtracted from the drop, so a positive sine lifts the upper parts; the legs
  // leave it out and stay put.
  const float upperDrop = sitDrop * sitWeight_ - kBreathRise * std::sin(breath_) * idleWeight_;
  const float lowerDrop = sitDrop * sitWeight_;
  auto angleOf = [&](const Part& p) {
    // Swing and seat add up, so sitting down mid-stride blends from one to the other.
    if (p.legSwing != 0.0f) return p.legSwing * kLegSwing * swing + kSitLegAngle * sitWeight_;
    if (p.armSwing != 0.0f) return p.armSwing * kArmSwing * swing + kSitArmAngle * sitWeight_;
    return 0.0f;
  };
  for (Part& p : parts_) {
    SceneObject* o = p.object.get();
    if (!o) continue;
    const float degrees = angleOf(p);
    const bool leg = p.legSwing != 0.0f;
    // A part below Body already moves with it; its own drop would count twice, 0.8 instead of 0.4
    // when seated with the default sitDrop.
    const float drop = p.underBody ? 0.0f : leg ? lowerDrop : upperDrop;
    // Multiplying on the right turns the part about its own X axis as it lies at rest.
    o->transform().setLocalRotation(p.restRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
    o->transform().setLocalPosition(p.restPosition - glm::vec3(0.0f, drop, 0.0f));
  }
}

void Animator::poseBarrier(float dt) {
  const bool open = getBool(parameters().open);
  state_ = open ? "Open" : "Closed";
  // The full 80 degrees take two thirds of a second; a change midway turns back from the current
  // angle.
  armAngle_ = approach(armAngle_, open ? kBarrierOpenAngle : 0.0f, kBarrierDegreesPerSecond * dt);
  if (Part* arm = part("Arm")) {
    arm->object->transform().setLocalRotation(arm->restRotation *
                                              glm::angleAxis(glm::radians(armAngle_), glm::vec3(0, 0, 1)));
  }
}

}  // namespace platform
