#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

// Position, rotation and scale relative to the parent, and the ordered children.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) { touch(); }
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }

  // keepWorldPose keeps the object where it is in the world.
  void setParent(Transform* parent, bool keepWorldPose = true);

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    touch();
  }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touch();
  }

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::vec3 forward() const { return rotation() * kForward; }
  glm::vec3 right() const { return rotation() * kRight; }
  glm::vec3 up() const { return rotation() * kUp; }
  void lookAt(const glm::vec3& target, const glm::vec3& up = kUp);

  // A clock that ticks at every change of any transform. A pose read when
  // the clock showed `stamp` still holds unless movedSince(stamp): so a
  // system can skip recomputing what did not move.
  static std::uint64_t changeClock() { return clock_; }
  bool movedSince(std::uint64_t stamp) const;

  // Change tracking for one consumer (the physics world), whose cost follows
  // what moves rather than what exists: a watched transform, and each of its
  // ancestors, lists itself when it changes; takeMoved() hands the list over
  // and starts a new one. What moved is a listed transform's subtree.
  void watch(bool on);
  bool watchedBelow() const { return watched_ > 0; }  // itself or a descendant
  static std::vector<Transform*> takeMoved();

  // A descendant by name, or by a "Child/Grandchild" path; inactive ones too.
  Transform* find(std::string_view path) const;

 private:
  friend class SceneObject;
  friend class Scene;
  void touch() {
    changed_ = ++clock_;
    if (watched_ > 0 && !listed_) {
      listed_ = true;
      moved_.push_back(this);
    }
  }
  void addWatched(std::int64_t count);

  inline static std::uint64_t clock_ = 0;  // main thread only, as are transforms
  inline static std::vector<Transform*> moved_;
  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::uint64_t changed_ = 0;  // clock_ at this transform's last change
  std::uint32_t watched_ = 0;  // watches on this transform and its descendants
  bool listed_ = false;        // in moved_
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace platform
