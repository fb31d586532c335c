#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Input.h"

namespace platform {
class Text;
}

// A label that asks for the control of the device in use: "Press Enter" at
// the keyboard, "Press A" on a pad, its touch text ("Tap to continue") for a
// finger and its mouse text ("Click to continue") for the mouse. The key and
// button are those bound to an action (`press` unless told), so a rebinding
// shows.
class DevicePrompt : public platform::Behaviour {
 public:
  platform::Text* label = nullptr;
  std::string touchText;
  std::string mouseText;
  std::string action = "press";

  void onEnable() override;
  void update() override;

  // What the prompt reads for a device.
  static std::string textFor(platform::InputDevice device, const std::string& action, const std::string& touchText);
  // The keycap or pad button bound first to the action ("Enter", "A"), or
  // "" when nothing of that device is bound to it.
  static std::string controlName(platform::InputDevice device, const std::string& action);
};
