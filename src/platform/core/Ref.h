#pragma once
#include <memory>

namespace platform {

// A reference to a scene object or behaviour that reads as empty once its
// target has been destroyed (for example with the scene it belonged to).
// Targets expose lifeToken(); the token dies with them.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : target_(target) {  // NOLINT: converting on purpose, like a pointer
    if (target) life_ = target->lifeToken();
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT

  T* get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace platform
