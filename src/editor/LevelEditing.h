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
  // "undo", "redo", "save NAME", "play", "prove" (logs "Prove: completed in T
  // s" or "Prove: stopped at N m: REASON" once the proof is done). "" when
  // made, else why not.
  static std::string run(const std::vector<std::string>& words);
  static std::vector<std::string> problems();

  // The draft, once one is started or opened.
  static LevelDraft* draft();
  static void start(LevelDraft draft);
  // Opens a level file to edit (its mode as it says, or as its folder
  // does), or starts a new city level when there is none at `file`; the
  // name it is saved under is the file's. "" when opened, else why not.
  static std::string open(const std::string& file);
  // The name "Save" writes the draft under; "" until one is given.
  static const std::string& savedName();

  // How the editor looked at the level, kept while it is play-tested.
  struct View {
    glm::vec2 centre{0.0f};
    float size = 160.0f;  // metres of ground from the centre to the top edge
    bool orbit = false;
    float yaw = 0.0f;     // the orbit view's heading, degrees
    bool framed = false;  // moved to the level once it was first shown
  };
  static View& view();

  // Where "save NAME" writes: NAME.json in the player's levels folder.
  static std::string save(const std::string& name);
  // Plays the draft as the level scene plays any level.
  static std::string play();
};
