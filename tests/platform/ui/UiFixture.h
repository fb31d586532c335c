#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiElement.h"

// A fresh engine with a canvas on a 1280x720 window; frames stepped as the app does.
class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::Input::reset();
    platform::Input::setWindowSize({1280.0f, 720.0f});
    canvas = &platform::Engine::get().service<platform::Canvas>();
  }
  void TearDown() override {
    platform::Engine::reset();
    platform::Input::reset();
  }

  static void frame() {
    platform::Engine::get().frame(1.0f / 60.0f);
    platform::Input::endFrame();
  }
  // Creates an element of the given size with its centre at a canvas point.
  template <class T>
  static T& element(const char* name, glm::vec2 at, glm::vec2 size, platform::SceneObject* parent = nullptr) {
    auto& e = platform::SceneObject::create(name, parent).add<T>();
    e.setAnchor({0.0f, 0.0f});
    e.offset = at;
    e.size = size;
    return e;
  }
  glm::vec2 window(glm::vec2 canvasPoint) const { return canvas->toWindow(canvasPoint); }

  platform::Canvas* canvas = nullptr;
};
