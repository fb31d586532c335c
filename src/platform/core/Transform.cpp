/*
 * Keeps each object's pose relative to its parent and works out world poses on demand by walking
 * up the parent chain, so nothing cached can go stale. Changes to a pose or parent end in touch(),
 * which stamps the shared clock and, if a watch lies on the transform or below it, lists it for
 * takeMoved(). Reparenting carries the subtree's watch count over to the new ancestors.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace platform {

// The moved list holds raw pointers, so a listed transform must leave it before it dies.
Transform::~Transform() {
  if (listed_) std::erase(moved_, this);
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a loop
  }
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const std::int64_t watched = watched_;
  // Takes this subtree's watches off itself and the old ancestors; they return once parent_ points
  // to the new chain, and before touch(), which lists only watched transforms.
  addWatched(-watched);
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  addWatched(watched);
  if (parent_) parent_->children_.push_back(this);
  touch();
  // Only position and rotation are kept; the local scale stays, so the world scale follows the new
  // parent.
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  owner_.parentChanged();
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const { return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix(); }

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.0f)) : world;
  touch();
}

void Transform::setRotation(const glm::quat& world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  touch();
}

// An ancestor's change moves this transform too, though only the ancestor's own stamp rises.
bool Transform::movedSince(std::uint64_t stamp) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t->changed_ > stamp) return true;
  }
  return false;
}

void Transform::addWatched(std::int64_t count) {
  for (Transform* t = this; t; t = t->parent_) t->watched_ = static_cast<std::uint32_t>(t->watched_ + count);
}

void Transform::watch(bool on) { addWatched(on ? 1 : -1); }

std::vector<Transform*> Transform::takeMoved() {
  std::vector<Transform*> out;
  out.swap(moved_);
  for (Transform* t : out) t->listed_ = false;
  return out;
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  setRotation(glm::quatLookAt(glm::normalize(dir), up));
}

Transform* Transform::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_.name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name: for "A/B", an A without a B gives way to the next A.
    if (Transform* deeper = child->find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

}  // namespace platform
