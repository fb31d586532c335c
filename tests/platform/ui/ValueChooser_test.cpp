/*
 * Works a chooser of three strings through the callbacks of the button it sits on, and checks the
 * index, the label's text and the reported changes against each other. SetUp attaches it at index
 * 1 and then records what onChange passes, so a test can compare the whole run of changes in
 * order.
 */
#include "platform/ui/ValueChooser.h"

#include <vector>

#include "UiFixture.h"
#include "platform/core/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

class ValueChooserTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    button = &element<Button>("Quality", {400, 300}, {300, 60});
    label = &element<Text>("Value", {0, 0}, {300, 60}, &button->object());
    chooser = &ValueChooser::attach(*button, *label, {"Low", "Medium", "High"}, 1);
    // Set after attach, so the list holds only changes the test itself brings about.
    chooser->onChange = [this](int i) { changes.push_back(i); };
  }

  Button* button = nullptr;
  Text* label = nullptr;
  ValueChooser* chooser = nullptr;
  std::vector<int> changes;
};

TEST_F(ValueChooserTest, LeftAndRightGoRoundAndAClickStepsForward) {
  EXPECT_EQ(label->text, "<   Medium   >");
  button->onAdjust(1);
  EXPECT_EQ(label->text, "<   High   >");
  button->onAdjust(1);
  EXPECT_EQ(chooser->index(), 0) << "round past the end";
  button->onAdjust(-1);
  EXPECT_EQ(chooser->index(), 2) << "round past the start";
  button->press();
  button->release(true);
  EXPECT_EQ(chooser->index(), 0);
  EXPECT_EQ(changes, (std::vector<int>{2, 0, 2, 0}));
}

TEST_F(ValueChooserTest, SetIndexOutOfRangeShowsTheFirstAndTellsNoOne) {
  // An index past the three choices falls back to 0; wrapping would have given 1.
  chooser->setIndex(7);
  EXPECT_EQ(chooser->index(), 0);
  EXPECT_EQ(label->text, "<   Low   >");
  EXPECT_TRUE(changes.empty());
}

// In a right-to-left language the arrows keep pointing out at left and
// right, the choice isolated between them so it reads in its own direction.
TEST_F(ValueChooserTest, RightToLeftKeepsTheArrowsOutside) {
  Application::setDataDirectory(SD_SOURCE_DIR "/data");
  std::string error;
  ASSERT_TRUE(Catalogue::use("ar", error)) << error;
  chooser->setIndex(2);
  // Copied while Arabic is in use, before the switch back to English.
  const std::string shown = label->text;
  ASSERT_TRUE(Catalogue::use("en", error));
  EXPECT_EQ(shown, "\u2066<   \u2068High\u2069   >\u2069");
  const TextLayout l = Font::layout(*label, {0, 0, 600, 60}, 1.0f);
  // Two angle brackets and the four letters of High make six; the spaces add none either.
  EXPECT_EQ(l.quads.size(), 6u) << "the marks draw nothing";
}

}  // namespace
