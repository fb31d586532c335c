#pragma once

namespace platform {
class Scene;
class SceneObject;
class VehicleController;
}  // namespace platform
class UiObjectController;
class GameButtonController;
class TimeUPHandler;
class LevelControlling;
class BackToRoad;
class RouteGuide;

// The gameplay HUD: every element of the HUD registry, named as its field,
// the dashboard, the four steering-mode control sets (only the one in force
// is shown), the on-foot joystick, and the dialogs over a dimmed view. Each
// button is named after the handler it calls and wired to it.
class GameHud {
 public:
  struct Wires {
    UiObjectController* ui = nullptr;
    GameButtonController* buttons = nullptr;
    TimeUPHandler* clock = nullptr;
    platform::VehicleController* bus = nullptr;       // the selected bus: dashboard buttons and speed
    platform::SceneObject* musicContainer = nullptr;  // the radio, made with the sounds
    LevelControlling* level = nullptr;                // gets the failed dialog's reason line
    BackToRoad* road = nullptr;                       // its button and its fade
    RouteGuide* guide = nullptr;                      // the selected bus's: its arrow and wrong-way mark
  };

  // Builds the HUD under a new root "HUD" and fills the registry.
  static platform::SceneObject& build(platform::Scene& scene, const Wires& wires);
};
