/*
 * Finds objects by name in a scene already built and sets how keyboard, gamepad, touch and replays
 * treat them. hud() and menu() both give the focus to their own screens from the Screens table
 * through addPanels(); hud() then goes through its lists of player-only, shortcut and touch-only
 * elements. Names are the only link to the builders, so it has to run once the objects exist, and
 * a renamed object must be renamed here too. hud() reports a name it cannot use through
 * Wiring::missing and carries on with the rest.
 */
#include "scenes/FocusWiring.h"

#include <string>
#include <string_view>

#include "art/SignalColours.h"
#include "gameplay/Screens.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "scenes/Wiring.h"

using platform::Button;
using platform::SceneObject;

namespace {
SceneObject* findIn(SceneObject& root, std::string_view name) {
  // Depth first, the object itself before its children; where a name occurs twice, the first met
  // is taken.
  if (root.name() == name) return &root;
  for (platform::Transform* child : root.transform().children()) {
    if (SceneObject* found = findIn(child->object(), name)) return found;
  }
  return nullptr;
}

SceneObject* findIn(const std::vector<SceneObject*>& roots, std::string_view name) {
  for (SceneObject* root : roots) {
    if (SceneObject* found = findIn(*root, name)) return found;
  }
  return nullptr;
}

Button* buttonIn(SceneObject& panel, const char* name) {
  // No name means that the screen has no such button, which is not reported. A name that is absent
  // or has no Button is, and null is returned in either case.
  if (!name) return nullptr;
  SceneObject* o = findIn(panel, name);
  Button* b = o ? o->get<Button>() : nullptr;
  if (!b) Wiring::missing("FocusPanel " + panel.name(), name, "is not a button of the panel");
  return b;
}

void addPanels(const std::vector<SceneObject*>& roots, Screens::In scene) {
  for (const Screens::Screen& p : Screens::in(scene)) {
    // The table also lists screens that take no focus; those get no panel.
    if (!p.takesFocus) continue;
    SceneObject* panel = findIn(roots, p.name);
    if (!panel) {
      Wiring::missing("FocusWiring", p.name, "is not in the scene");
      continue;
    }
    auto& focus = panel->add<platform::FocusPanel>();
    focus.mainButton = buttonIn(*panel, p.mainButton);
    focus.backButton = buttonIn(*panel, p.backButton);
  }
}
}  // namespace

void FocusWiring::hud(SceneObject& hud) {
  addPanels({&hud}, Screens::In::GamePlay);
  SignalColours::applyFocusFrame();
  // A replay's watcher sees the recorded run's readouts (clock, coins,
  // speed, fuel, bay distance, map), none of the player's controls or dialogs.
  std::vector<const char*> playerOnly;
  // Every screen of the table goes in here, whether or not it takes the focus.
  for (const Screens::Screen& p : Screens::in(Screens::In::GamePlay)) playerOnly.push_back(p.name);
  playerOnly.insert(playerOnly.end(), {"PauseBtnPressed", "leftJoyStickPanel", "parkingImgOutside", "blinkImg",
                                       "Accelerate", "Brake", "ButtonSteering", "TiltSteering", "WheelSteering",
                                       "JoystickSteering", "leftArrowInd", "rightArrowInd", "LeftIndicatorBtn",
                                       "HazardBtn", "RightIndicatorBtn", "HornBtn", "CameraBtn", "RadioButton"});
  for (const char* name : playerOnly) {
    SceneObject* o = findIn(hud, name);
    auto* element = o ? o->get<platform::UiElement>() : nullptr;
    if (!element) {
      Wiring::missing("FocusWiring", name, "is not a HUD element");
      continue;
    }
    element->playerOnly = true;
  }
  const std::pair<const char*, const char*> shortcuts[] = {{"PauseBtnPressed", "pause"},
                                                           {"HornBtn", "horn"},
                                                           {"BackToRoadBtn", "back-to-road"},
                                                           {"LeftIndicatorBtn", "indicator-left"},
                                                           {"RightIndicatorBtn", "indicator-right"},
                                                           {"HazardBtn", "hazard"}};
  for (const auto& [name, action] : shortcuts) {
    // buttonIn() has already reported a missing one, so it is just passed over.
    if (Button* b = buttonIn(hud, name)) b->shortcut = action;
  }
  // Independent of the player-only mark: Accelerate and Brake carry both.
  for (const char* name : {"Accelerate", "Brake", "SteerLeft", "SteerRight", "SteeringWheel", "DriveJoystick",
                           "TiltHint", "LeftJoystick"}) {
    SceneObject* o = findIn(hud, name);
    auto* element = o ? o->get<platform::UiElement>() : nullptr;
    if (!element) {
      Wiring::missing("FocusWiring", name, "is not a HUD element");
      continue;
    }
    element->touchOnly = true;
  }
}

void FocusWiring::menu(platform::Scene& scene) {
  const std::vector<SceneObject*> roots = scene.roots();
  addPanels(roots, Screens::In::MainMenu);
  SignalColours::applyFocusFrame();
  // The showroom's drag area is a button to the pointer only.
  if (SceneObject* area = findIn(roots, "PointerDownClick")) area->get<Button>()->focusable = false;
}
