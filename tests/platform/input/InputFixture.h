#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SteeringMode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiElement.h"

// A fresh engine and devices per test, frames stepped the way the app does.
class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::Input::reset();
    platform::Input::setWindowSize({1280.0f, 720.0f});
    platform::ScriptedInput::clear();
    platform::SteeringMode::set(platform::SteeringMode::kButtons);
    platform::Engine::get().service<platform::Canvas>();
  }
  void TearDown() override {
    platform::Engine::reset();
    platform::Input::reset();
    platform::ScriptedInput::clear();
    platform::SteeringMode::set(platform::SteeringMode::kButtons);
  }

  static void frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      platform::Engine::get().frame(1.0f / 60.0f);
      platform::Input::endFrame();
    }
  }
  // Window pixels of a canvas point.
  static glm::vec2 window(glm::vec2 canvasPoint) {
    return platform::Engine::get().service<platform::Canvas>().toWindow(canvasPoint);
  }
  static glm::vec2 centreOf(const platform::UiElement& e) {
    const glm::vec4 r = e.canvasRect();
    return glm::vec2(r.x, r.y) + 0.5f * glm::vec2(r.z, r.w);
  }
  // Creates a root HUD element of the given size at a canvas point.
  template <class T>
  static T& element(const char* name, glm::vec2 at, glm::vec2 size) {
    auto& o = platform::SceneObject::create(name);
    auto& e = o.add<T>();
    e.setAnchor({0.0f, 0.0f});
    e.pivot = {0.5f, 0.5f};
    e.offset = at;
    e.size = size;
    return e;
  }
};
