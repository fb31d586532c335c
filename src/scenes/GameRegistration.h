#pragma once

// Tells the engine the game's own names at start: its scenes and level
// count, the animator parameters its figures and barriers follow, the tag
// of the bus the player drives, and its sounds.
// main and the benchmarks call it before anything else.
class GameRegistration {
 public:
  static void tellEngine();
};
