#pragma once
#include "platform/core/SceneLoad.h"

// The "Editor" scene: the level being made, seen from above or orbited,
// with the tools palette, the level's settings and the list of its
// problems. Mouse, keyboard and pad reach every button (one focus panel);
// Esc / B goes back to the menu.
platform::SceneDefinition editorScene();
