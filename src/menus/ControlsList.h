#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}

// The read-only Controls page, reached from the pause panel and from the
// settings: every action with its keys and pad buttons as the options hold
// them, the same rows as Options -> Keys and gamepad, read again each time
// it opens so a rebinding shows.
class ControlsList : public platform::Behaviour {
 public:
  std::map<std::string, platform::Text*> keyLabels;  // by action
  std::map<std::string, platform::Text*> padLabels;

  void onEnable() override;
  void ControlsHelpBackBtn();  // back to what opened it
};
