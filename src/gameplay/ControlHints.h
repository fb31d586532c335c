#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"

class UiObjectController;

namespace platform {
class Button;
class Joystick;
class Text;
}  // namespace platform

// Short lines that tell the controls of the device in use at the moment
// each first matters: walking and looking once the soldier can walk, then
// the driving controls once the bus is handed over. One line at a time, gone
// once its control is used or after kShownFor seconds on screen; shown only
// while the game runs (not under a dialog or the pause). They hold no button
// and take no focus or press. Which were seen is kept in the store key
// "HintsSeen" (their ids, comma-separated), so they are told once, on the
// first level a player starts; the pause panel's HINTS tells them again, and
// the options file's "hints": false keeps them away. A replay shows none.
class ControlHints : public platform::Behaviour {
 public:
  static constexpr double kShownFor = 6.0;  // s on screen at most
  static constexpr double kGap = 0.4;       // s between one line and the next

  enum class Phase { OnFoot, Driving };
  // One line: its id (in "HintsSeen"; its panel is "Hint:" + id).
  struct Hint {
    const char* id;
    Phase phase;
  };
  static const std::vector<Hint>& hints();
  // What the line of `id` says for a device.
  static std::string text(const std::string& id, platform::InputDevice device);
  // The device the lines speak of: touch only while the on-screen controls show.
  static platform::InputDevice deviceInUse();

  UiObjectController* ui = nullptr;
  platform::Joystick* walkStick = nullptr;
  platform::Button* hornButton = nullptr;
  platform::Button* cameraButton = nullptr;
  std::vector<platform::SceneObject*> panels;  // one a hint, in hints() order
  std::vector<platform::Text*> texts;

  void onFirstFrame() override;
  void update() override;
  void HintsBtn();  // the pause panel's: every line told again

 private:
  bool used(const Hint& hint) const;
  bool phaseOn(Phase phase) const;
  void markSeen(std::size_t index);
  void show(int index);

  std::vector<bool> seen_;
  bool enabled_ = false;
  int current_ = -1;
  double shownFor_ = 0.0;
  double gapLeft_ = 0.0;
};
