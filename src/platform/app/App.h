#pragma once
#include <functional>

#include "platform/app/Monkey.h"
#include "platform/app/Options.h"
#include "platform/app/ReplaySession.h"
#include "platform/app/ScriptRunner.h"

namespace platform {

// The run: opens the progress store, picks the advert service, starts the
// first scene and drives frames — in a window, or headless at a fixed 1/60 s
// — until the player quits, the script ends or the bound is reached.
class App {
 public:
  struct Hooks {
    std::function<void(bool)> autopilot;      // switches the game's autopilot
    std::function<void()> beforeFirstScene;   // e.g. store a direct start's selections
    Monkey::Rules monkey;                     // what --monkey checks after every input
    ReplaySession::Game replay;               // what recording and playing back ask of the game
    ScriptRunner::LevelEditing levelEditing;  // what the scripts' level editing asks of it
  };

  // Returns the process exit code.
  static int run(const Options& options, const Hooks& hooks);
};

}  // namespace platform
