/*
 * Checks how keys and pad buttons read from frame to frame. A test sends switch events into the
 * shared Input state, reads held, pressed and released, and steps to the next frame with endFrame.
 * The same tests run for a key and for a pad button through a table of functions, so both kinds
 * have to keep the same rules. Input outlives a test, so it is reset before and after each one.
 */
#include "platform/core/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// One switch of each kind, read through the calls a reader of that kind makes.
struct SwitchCase {
  const char* label;
  const char* name;
  std::function<void(const std::string&, bool)> set;
  std::function<bool(const std::string&)> held;
  std::function<bool(const std::string&)> pressed;
  std::function<bool(const std::string&)> released;
  std::function<std::vector<std::string>()> allPressed;
};

std::vector<SwitchCase> switchCases() {
  return {{"key", "Return", [](const std::string& n, bool d) { Input::setKey(n, d); },
           [](const std::string& n) { return Input::keyHeld(n); },
           [](const std::string& n) { return Input::keyPressed(n); },
           [](const std::string& n) { return Input::keyReleased(n); }, [] { return Input::keysPressed(); }},
          {"pad", "a", [](const std::string& n, bool d) { Input::setButton(n, d); },
           [](const std::string& n) { return Input::buttonHeld(n); },
           [](const std::string& n) { return Input::buttonPressed(n); },
           [](const std::string& n) { return Input::buttonReleased(n); }, [] { return Input::buttonsPressed(); }}};
}

class InputSwitch : public testing::TestWithParam<SwitchCase> {
 protected:
  void SetUp() override { Input::reset(); }
  void TearDown() override { Input::reset(); }

  // What a reader sees this frame: held, pressed, released, among the pressed.
  std::vector<bool> seen() const {
    const SwitchCase& c = GetParam();
    const auto all = c.allPressed();
    // The last flag comes from the list of all presses, so the list and the single query must
    // agree.
    return {c.held(c.name), c.pressed(c.name), c.released(c.name),
            std::find(all.begin(), all.end(), c.name) != all.end()};
  }
};

using Seen = std::vector<bool>;

TEST_P(InputSwitch, ATapWithinOneFrameIsHeldAndPressedThatFrameAndReleasedTheNext) {
  const SwitchCase& c = GetParam();
  c.set(c.name, true);
  c.set(c.name, false);
  // The switch is already up again, but its release is kept back until endFrame; a reader that
  // looks once a frame would otherwise miss the tap.
  EXPECT_EQ(seen(), (Seen{true, true, false, true}));
  EXPECT_TRUE(Input::anyPressed());
  Input::endFrame();
  EXPECT_EQ(seen(), (Seen{false, false, true, false}));
  EXPECT_FALSE(Input::anyPressed());
  Input::endFrame();
  EXPECT_EQ(seen(), (Seen{false, false, false, false}));
}

TEST_P(InputSwitch, IsActiveFromItsPressToTheFrameItIsLetGo) {
  const SwitchCase& c = GetParam();
  EXPECT_FALSE(Input::anyKeyOrButtonActive());
  c.set(c.name, true);
  EXPECT_TRUE(Input::anyKeyOrButtonActive()) << "pressed";
  Input::endFrame();
  EXPECT_TRUE(Input::anyKeyOrButtonActive()) << "held";
  c.set(c.name, false);
  // Held is false by now, so active has to count the release as well.
  EXPECT_TRUE(Input::anyKeyOrButtonActive()) << "released this frame";
  Input::endFrame();
  EXPECT_FALSE(Input::anyKeyOrButtonActive());
}

TEST_P(InputSwitch, APressLetGoAndPressedAgainWithinAFrameStaysDownAsOnePress) {
  const SwitchCase& c = GetParam();
  c.set(c.name, true);
  c.set(c.name, false);
  c.set(c.name, true);
  // The second press cancels the release that was kept back, so the next frame shows a plain hold
  // with no release.
  EXPECT_EQ(seen(), (Seen{true, true, false, true}));
  Input::endFrame();
  EXPECT_EQ(seen(), (Seen{true, false, false, false}));
}

TEST_P(InputSwitch, AHoldLetGoInALaterFrameIsReleasedInThatFrame) {
  const SwitchCase& c = GetParam();
  c.set(c.name, true);
  Input::endFrame();
  EXPECT_EQ(seen(), (Seen{true, false, false, false}));
  // The press belongs to an earlier frame and has been seen, so this release shows at once.
  c.set(c.name, false);
  EXPECT_EQ(seen(), (Seen{false, false, true, false}));
  Input::endFrame();
  EXPECT_EQ(seen(), (Seen{false, false, false, false}));
}

// The label becomes part of the test's name, so labels must differ and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(KeysAndPadButtons, InputSwitch, testing::ValuesIn(switchCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Input, APadUnpluggedMidTapStillShowsTheTapThenLetsGo) {
  Input::reset();
  Input::setButton("start", true);
  Input::endFrame();
  Input::setButton("a", true);
  // "start" has been down since the last frame and lets go at once, while "a" went down in this
  // one and is treated like a tap, released after endFrame.
  Input::releaseGamepad();
  EXPECT_TRUE(Input::buttonPressed("a"));
  EXPECT_TRUE(Input::buttonHeld("a"));
  EXPECT_FALSE(Input::buttonHeld("start"));
  EXPECT_TRUE(Input::buttonReleased("start"));
  Input::endFrame();
  EXPECT_FALSE(Input::buttonHeld("a"));
  EXPECT_TRUE(Input::buttonReleased("a"));
  Input::reset();
}

}  // namespace
