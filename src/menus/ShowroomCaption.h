#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
class VehicleSelectionHandler;

// Keeps the showroom's name line and its row of bus buttons in step with
// the bus on show, however it came on show (next, previous or a button).
class ShowroomCaption : public platform::Behaviour {
 public:
  VehicleSelectionHandler* showroom = nullptr;
  platform::Text* nameTxt = nullptr;
  std::vector<std::string> names;             // per vehicle number
  std::vector<platform::Button*> busButtons;  // the SelectedBuses buttons, per vehicle number
  glm::vec4 normalColour{1.0f};
  glm::vec4 onShowColour{1.0f};

  void update() override;
};
