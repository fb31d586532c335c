/*
 * Checks that a Slider holds a value from 0 to 1, shows it as a percentage and as the fill of a
 * bar, and changes it by steps or by the pointer. The fixture builds the button, bar and label
 * first, then attaches the slider to them and records what onChange reports. Steps are called on
 * the button directly, while pointer input needs a frame to run before the value is checked.
 */
#include "platform/ui/Slider.h"

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

class SliderTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    auto& button = element<Button>("Volume", {400, 300}, {400, 60});
    auto& bar = element<Image>("Bar", {0, 0}, {400, 20}, &button.object());
    bar.stretch();
    auto& label = element<Text>("Value", {0, 0}, {100, 40}, &button.object());
    slider = &Slider::attach(button, bar, label, 0.5f);
    // Set after attaching, so the starting value 0.5 is not among the recorded changes.
    slider->onChange = [this](float v) { changes.push_back(v); };
    this->button = &button;
    this->bar = &bar;
    this->label = &label;
  }

  Slider* slider = nullptr;
  Button* button = nullptr;
  Image* bar = nullptr;
  Text* label = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ShowsItsValueAndStepsWithinTheEnds) {
  EXPECT_EQ(label->text, "50%");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
  button->onAdjust(1);
  EXPECT_NEAR(slider->value(), 0.6f, 1e-5f);
  EXPECT_EQ(label->text, "60%");
  // Ten steps down, but from 0.6 six of them reach 0 and the rest change nothing. With the step up
  // before them that makes seven changes.
  for (int i = 0; i < 10; ++i) button->onAdjust(-1);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(label->text, "0%");
  EXPECT_EQ(changes.size(), 7u) << "a step past the end is no change";
  // 0.25 lies between two steps: up must land on 0.3, not 0.35, and down on 0.2, not 0.15.
  slider->setValue(0.25f);
  button->onAdjust(1);
  EXPECT_NEAR(slider->value(), 0.3f, 1e-5f) << "between steps: the next whole one";
  slider->setValue(0.25f);
  button->onAdjust(-1);
  EXPECT_NEAR(slider->value(), 0.2f, 1e-5f);
  changes.clear();
  slider->setValue(2.0f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_TRUE(changes.empty()) << "setValue is the game's, not the player's";
}

TEST_F(SliderTest, APressAndADragPutTheValueUnderThePointerInWholeSteps) {
  const glm::vec4 r = bar->canvasRect();
  // 81% along the bar rounds to the step 0.8. Input takes window coordinates, so the canvas point
  // is converted first.
  Input::pointerDown(1, window({r.x + r.z * 0.81f, r.y + 5.0f}));
  frame();
  EXPECT_NEAR(slider->value(), 0.8f, 1e-5f);
  // The same pointer id carries the drag on outside the bar, where the value stops at 0.
  Input::pointerMove(1, window({r.x - 50.0f, r.y + 5.0f}));
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "dragged past the left end";
  Input::pointerUp(1, window({r.x - 50.0f, r.y + 5.0f}));
  frame();
  Input::pointerDown(2, window({r.x + r.z * 0.3f, r.y + 200.0f}));  // not on the slider
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  // The press and the drag report one change each; the release and the press that missed add none.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_NEAR(changes[0], 0.8f, 1e-5f);
}

}  // namespace
