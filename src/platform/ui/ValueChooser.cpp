/*
 * Keeps a list of choices and a current index, and writes the chosen one into a label it doesn't
 * own. Button input goes through stepBy, which wraps the index, then setIndex, which redraws the
 * label.
 */
#include "platform/ui/ValueChooser.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Text.h"

namespace platform {

ValueChooser& ValueChooser::attach(Button& button, Text& label, std::vector<std::string> choices, int index) {
  auto& chooser = button.object().add<ValueChooser>();
  // Must be set before setChoices, which writes to the label through setIndex.
  chooser.label_ = &label;
  button.onAdjust = [&chooser](int steps) { chooser.stepBy(steps); };
  button.onClick.push_back([&chooser] { chooser.stepBy(1); });
  chooser.setChoices(std::move(choices), index);
  return chooser;
}

void ValueChooser::setIndex(int index) {
  const int count = static_cast<int>(choices_.size());
  index_ = index >= 0 && index < count ? index : 0;
  if (count == 0) {
    label_->text = "";
  } else if (Catalogue::current().language().rightToLeft) {
    // The arrows stay left and right, pointing out, as the keys that step;
    // the choice between them reads in its own direction.
    label_->text = "\u2066<   \u2068" + choices_[static_cast<std::size_t>(index_)] + "\u2069   >\u2069";
  } else {
    label_->text = "<   " + choices_[static_cast<std::size_t>(index_)] + "   >";
  }
}

void ValueChooser::setChoices(std::vector<std::string> choices, int index) {
  choices_ = std::move(choices);
  setIndex(index);
}

void ValueChooser::stepBy(int steps) {
  const int count = static_cast<int>(choices_.size());
  if (count < 2) return;
  // Adding count keeps a negative remainder in range: with 3 choices, -1 from index 0 gives (-1 +
  // 3) % 3 = 2. The early return above also prevents a modulo by zero.
  setIndex(((index_ + steps) % count + count) % count);
  if (onChange) onChange(index_);
}

}  // namespace platform
