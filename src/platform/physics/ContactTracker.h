#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class Behaviour;
class Collider;

// Turns each step's touching collider pairs into trigger enter/stay/exit and
// collision-enter hooks. Bullet reports a pair once per contact point and
// once per compound child; here each pair counts once, keyed by the
// colliders' registration ids so the hook order repeats run after run.
class ContactTracker {
 public:
  struct Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint64_t idA = 0, idB = 0;
    bool trigger = false;
    glm::vec3 point{0.0f};
    glm::vec3 relativeVelocity{0.0f};  // b's velocity relative to a
  };

  // One touch of the current step; duplicates are merged.
  void touch(const Touch& touch);
  // Compares the step's touches with the last step's and raises the hooks.
  void dispatch();
  // The collider leaves the world. Its trigger pairs exit at the next
  // dispatch; when it is being destroyed (it will be gone by then) they exit
  // at once.
  void forget(const Collider& collider, bool goingNow);
  void clear();

 private:
  struct Pair {
    Touch touch;
    Ref<Collider> a, b;
  };
  enum class Event { Enter, Stay, Exit, CollisionEnter };
  static bool before(const Touch& x, const Touch& y);
  static bool same(const Touch& x, const Touch& y) { return x.idA == y.idA && x.idB == y.idB; }
  static void raise(Event event, const Pair& pair);
  static void deliver(Event event, Collider& self, Collider& other, const Touch& touch, bool selfIsA);
  static std::vector<Ref<Behaviour>> receivers(Collider& side);

  std::vector<Touch> current_;
  std::vector<Pair> last_;  // sorted by ids
  std::vector<Pair> pendingExits_;
};

}  // namespace platform
