#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

class Button;
class Text;

// One of a few values on a button, shown as "<  value  >": left and right
// step through them, a click steps forward; both go round at the ends.
class ValueChooser : public Behaviour {
 public:
  // After each change the player makes; not after setIndex.
  std::function<void(int)> onChange;

  static ValueChooser& attach(Button& button, Text& label, std::vector<std::string> choices, int index);

  int index() const { return index_; }
  const std::vector<std::string>& choices() const { return choices_; }
  void setIndex(int index);  // shown at once; out of range: the first
  void setChoices(std::vector<std::string> choices, int index);
  void stepBy(int steps);

 private:
  Text* label_ = nullptr;
  std::vector<std::string> choices_;
  int index_ = 0;
};

}  // namespace platform
