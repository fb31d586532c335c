/*
 * Connects a behaviour to its surroundings: enabling is passed on to the owning SceneObject, while
 * routines and delayed calls go to the engine's scheduler together with the behaviour they belong
 * to.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

Behaviour::Behaviour() : life_(std::make_shared<int>(0)) {}
Behaviour::~Behaviour() = default;

Transform& Behaviour::transform() const { return owner_->transform(); }

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SceneObject::treeChanged();
  // Before the behaviour is attached there is no object to sync with.
  if (owner_) owner_->syncBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  // `enableCalled_` keeps this false until onEnable is due, even when both switches are on.
  return owner_ && owner_->activeInHierarchy() && enabled_ && enableCalled_;
}

TaskId Behaviour::startRoutine(Routine routine) { return Engine::get().scheduler().start(*this, std::move(routine)); }
void Behaviour::stopAllRoutines() { Engine::get().scheduler().stopRoutines(*this); }

TaskId Behaviour::invoke(std::function<void()> call, float delay) {
  return Engine::get().scheduler().invoke(*this, std::move(call), delay);
}

TaskId Behaviour::invokeRepeating(std::function<void()> call, float delay, float period) {
  return Engine::get().scheduler().invoke(*this, std::move(call), delay, period);
}

}  // namespace platform
