#pragma once
#include <optional>
#include <vector>

// Every menu panel and gameplay dialog, declared once: where the keyboard's
// focus starts, what back presses, how long random play lets it stay without
// a button to tap, and whether a replay watched from the menu returns to it.
// The scene builders make each screen under its name; focus wiring, the
// monkey's rules (GameInvariants) and the replay's return read this table.
class Screens {
 public:
  enum class In { MainMenu, GamePlay };
  enum class ReplayReturn {
    Closed,   // hidden when the menu comes back
    AsItWas,  // shown again if it was on show when the replay started
  };
  struct Screen {
    const char* name;
    In scene;
    bool takesFocus;         // arrows and Enter work in it while it shows
    const char* mainButton;  // focus starts here; nullptr: on no button
    const char* backButton;  // back presses it; nullptr: back is ignored
    // Seconds it may show with nothing to tap; unset: the monkey does not
    // watch it.
    std::optional<double> mayShowSeconds;
    ReplayReturn replay;
  };

  static const std::vector<Screen>& all();
  static std::vector<Screen> in(In scene);
};
