#include "platform/app/ReplayOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

void tap(ReplayControls& controls, const std::string& key) {
  Input::setKey(key, true);
  controls.read();
  Input::endFrame();
  Input::setKey(key, false);
  Input::endFrame();
}

TEST(ReplayOverlay, MarksTheReplayAndTellsTheSpeedTheCameraAndTheKeys) {
  Engine::reset();
  Input::reset();
  ReplayControls controls(true);
  ReplayOverlay& overlay = ReplayOverlay::build(Engine::get().activeScene(), controls);
  EXPECT_EQ(overlay.mark->text, "REPLAY");
  EXPECT_EQ(overlay.keys->text, "Space pause   1 2 4 speed   Esc leave\nC camera: driver's camera");
  struct Step {
    const char* key;
    const char* mark;
    const char* camera;
  };
  for (const Step& s : {Step{"4", "REPLAY \u00d74", "driver's camera"}, Step{"C", "REPLAY \u00d74", "trackside"},
                        Step{"Space", "REPLAY  PAUSED", "trackside"}, Step{"C", "REPLAY  PAUSED", "orbit"},
                        Step{"1", "REPLAY", "orbit"}}) {
    tap(controls, s.key);
    Engine::get().frame(1.0f / 60.0f);
    EXPECT_EQ(overlay.mark->text, s.mark) << s.key;
    EXPECT_NE(overlay.keys->text.find(std::string("C camera: ") + s.camera), std::string::npos) << s.key;
  }
  Input::setButton("y", true);  // a gamepad in hand: its buttons are told
  controls.read();
  Engine::get().frame(1.0f / 60.0f);
  EXPECT_EQ(overlay.keys->text, "Start pause   LB RB speed   B leave\nY camera: driver's camera");
  Engine::reset();
  Input::reset();
}

}  // namespace
