/*
 * Checks tween requests and hands them to the TweenSystem service, which does the animating.
 * One-shot requests of no length are written to the transform here and start no job, while loops
 * without a positive half period are logged and dropped. applyEase is the curve function that the
 * system calls for each job and frame.
 */
#include "platform/motion/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/TweenSystem.h"

namespace platform {
namespace {

void once(SceneObject& target, TweenSystem::Property property, glm::vec3 to, float duration, Ease ease) {
  if (duration <= 0.0f) {
    // Nothing to animate; land at once rather than divide by zero.
    if (property == TweenSystem::Property::LocalPosition) {
      target.transform().setLocalPosition(to);
    } else {
      target.transform().setLocalScale(to);
    }
    return;
  }
  Engine::get().service<TweenSystem>().start(target, property, to, duration, ease, false);
}

void pingPong(SceneObject& target, TweenSystem::Property property, glm::vec3 to, float halfPeriod, Ease ease) {
  // Written as a negated comparison so that NaN is refused too; the half period is later a
  // divisor.
  if (!(halfPeriod > 0.0f)) {
    Log::line("Tween on {}: a back-and-forth loop needs a half period above 0, not {}", target.path(), halfPeriod);
    return;
  }
  Engine::get().service<TweenSystem>().start(target, property, to, halfPeriod, ease, true);
}

}  // namespace

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    // Two parabolas that meet at the middle: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
  }
  // Reached when the value matches none of the cases; it then behaves as Linear.
  return t;
}

void Tween::moveLocal(SceneObject& target, glm::vec3 to, float duration, Ease ease) {
  once(target, TweenSystem::Property::LocalPosition, to, duration, ease);
}

void Tween::scale(SceneObject& target, glm::vec3 to, float duration, Ease ease) {
  once(target, TweenSystem::Property::LocalScale, to, duration, ease);
}

void Tween::moveLocalPingPong(SceneObject& target, glm::vec3 to, float halfPeriod, Ease ease) {
  pingPong(target, TweenSystem::Property::LocalPosition, to, halfPeriod, ease);
}

void Tween::scalePingPong(SceneObject& target, glm::vec3 to, float halfPeriod, Ease ease) {
  pingPong(target, TweenSystem::Property::LocalScale, to, halfPeriod, ease);
}

void Tween::cancelAll(SceneObject& target) {
  // Without a system there are no jobs, so there is nothing to cancel.
  if (auto* system = Engine::get().findService<TweenSystem>()) system->cancelAll(target);
}

int Tween::running() {
  const auto* system = Engine::get().findService<TweenSystem>();
  return system ? system->running() : 0;
}

}  // namespace platform
