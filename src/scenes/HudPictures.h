#pragma once

// The pictures the HUD shows, as GameHud asks SpriteCache for them, in one
// table: `prepare` has them painted side by side on the workers while the
// level loads (and waits), so the frame that builds the HUD finds every one
// painted and waits for none.
class HudPictures {
 public:
  static void prepare();
};
