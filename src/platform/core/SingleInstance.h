#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

// The four ways a game class keeps its one instance, built once here on Ref:
// a registration counts only while its object is alive, so an instance that
// went with an unloaded scene reads as absent.
template <class T>
class SingleInstance {
 public:
  // First live one wins; a later duplicate destroys its own scene object.
  static bool claimFirstOrDestroy(T& self) {
    if (T* held = registered_.get(); held && held != &self) {
      self.object().destroy();
      return false;
    }
    registered_ = Ref<T>(self);
    return true;
  }
  // First live one wins; a later duplicate stays, unregistered and inert.
  static bool claimFirstOrInert(T& self) {
    if (T* held = registered_.get(); held && held != &self) return false;
    registered_ = Ref<T>(self);
    return true;
  }
  // Last one wins.
  static void claimLast(T& self) { registered_ = Ref<T>(self); }

  // The registered instance, or null.
  static T* registered() { return registered_.get(); }
  // The registered instance; when none is live, the first active object in
  // the loaded scenes carrying T is registered and returned (null if none).
  static T* findOrSearch() {
    if (T* held = registered_.get()) return held;
    if (T* found = SceneObject::findObjectOfType<T>()) registered_ = Ref<T>(found);
    return registered_.get();
  }

 private:
  inline static Ref<T> registered_;
};

}  // namespace platform
