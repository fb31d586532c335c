#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

// A fresh engine per case, stepped in 1/60 s frames as the headless runner does.
class FrameTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  // In the constructor, so a derived fixture's members are made in the fresh engine.
  FrameTest() {
    platform::Engine::reset();
    platform::Input::reset();
  }
  void TearDown() override {
    platform::Engine::reset();
    platform::Input::reset();
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      platform::Engine::get().frame(kDt);
      platform::Input::endFrame();
    }
  }
};
