#pragma once
#include "platform/core/SceneLoad.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

// The menu scene "MainMenu": splash, main menu, settings, showroom with its
// 3D stage, mode and level selection, and the loading screen. `prepare`
// reads the bus list (any thread); `build` makes the objects.
platform::SceneDefinition mainMenuScene();

// The run-wide sound-effect registry with its sources (AudioManagerMM), made
// in `scene`. The menu makes one; a scene started directly can make its own.
platform::SceneObject& makeSoundRegistry(platform::Scene& scene);
