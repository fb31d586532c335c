#pragma once

namespace platform {
class SceneObject;
}

// The cockpit view's mirrors: a rear-view mirror under the clock looking
// back through the cabin, and a mirror on each side showing the bus's flank
// and the road behind it. Each is a camera in its own frame on the HUD;
// the side ones are left out at the lowest graphics quality.
class CockpitMirrors {
 public:
  // The mirrors under "cockpitMirrors" on the bus, switched off: the
  // driving camera shows them in the cockpit view only.
  static platform::SceneObject& build(platform::SceneObject& bus);
};
