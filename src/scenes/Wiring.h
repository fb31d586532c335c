#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneReferences.h"

// Checks, once a scene is built, that every reference its behaviours read
// was set, and names each one that was not: "Scene set-up error:
// <Class>.<field> is not set". A missing reference is the builder's fault,
// so it is caught where the scene is made rather than where it is first used.
class Wiring {
 public:
  template <class T>
  static void require(const T* reference, const char* owner, const char* field) {
    if (!reference) missing(owner, field, "is not set");
  }
  // A list needs `count` entries, none of them unset.
  template <class T>
  static void require(const std::vector<T>& list, const char* owner, const char* field, std::size_t count) {
    bool complete = list.size() >= count;
    for (const T& entry : list) complete = complete && entry != nullptr;
    if (!complete) missing(owner, field, "is not set");
  }
  // Every reference a behaviour lists as its own.
  static void require(const platform::SceneReferences& references);
  // Every behaviour of these kinds in the scene.
  template <class... Behaviours>
  static void requireAll(const platform::Scene& scene) {
    for (const auto& object : scene.objects()) {
      (requireEach(object->getAll<Behaviours>()), ...);
    }
  }
  static void missing(const std::string& owner, const std::string& field, const std::string& reason);

  // Problems reported since the last reset (tests).
  static int errors();
  static void reset();

 private:
  template <class T>
  static void requireEach(const std::vector<T*>& behaviours) {
    for (const T* behaviour : behaviours) require(behaviour->references());
  }
};
