#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "editor/LevelDraft.h"

// The level being made in this run, edited by the editor's tools and by the
// scripts' `edit` commands alike: one draft, one history.
class LevelEditing {
 public:
  // The largest bus of the catalogue, which every bay and gate must take.
  static void setLargestBus(glm::vec3 size);

  // One edit as words: "new city", "add route -200 -300 30", "insert bays 0
  // 120", "move route 1 5 -40", "remove bays 1", "set theme.time dusk",
  // "undo", "redo", "save NAME", "play". "" when made, else why not.
  static std::string run(const std::vector<std::string>& words);
  static std::vector<std::string> problems();

  // The draft, once one is started or opened.
  static LevelDraft* draft();
  static void start(LevelDraft draft);

  // Where "save NAME" writes: NAME.json in the player's levels folder.
  static std::string save(const std::string& name);
  // Plays the draft as the level scene plays any level.
  static std::string play();
};
