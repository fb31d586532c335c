#pragma once
#include <string>

namespace platform {

// What the app layer must know of the game it runs: its scenes' names and
// how many levels it has. The game tells it once at start, before the
// command line is read, so the engine names none of it.
struct GameFacts {
  std::string menuScene;   // where a run starts when no scene is asked for
  std::string levelScene;  // where a level is played: direct starts and replays open it
  int lastLevel = 0;       // the highest level index of a mode

  static void set(GameFacts facts);
  static const GameFacts& get();
};

}  // namespace platform
