#pragma once
#include "platform/core/SceneLoad.h"

// The gameplay scene "GamePlay 2": both environments and skies, a container
// per level and mode filled from data/levels, the five buses, the driver on
// foot, the cameras and the HUD. `prepare` reads the level files and the
// bus list and builds the scenery meshes (any thread); `build` makes the
// objects and checks that every reference the behaviours read is set.
platform::SceneDefinition gamePlayScene();
