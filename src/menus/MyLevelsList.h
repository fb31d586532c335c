#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class Button;
class SceneObject;
class Text;
}  // namespace platform

// The "My levels" page beside the two modes: each level of the player's own
// in the levels folder, by name, with its best time and stars, played with
// the chosen bus at a press. A file that cannot be played is listed with
// the reason and cannot be pressed.
class MyLevelsList : public platform::Behaviour {
 public:
  struct Entry {
    std::filesystem::path file;
    std::string line;  // as its row shows it
    bool playable = false;
  };
  // The levels in `folder`, sorted by name, at most `most`.
  static std::vector<Entry> entries(const std::filesystem::path& folder, glm::vec3 largestBus, std::size_t most);

  std::vector<platform::Button*> rows;  // "PlayMyLevel:i"
  platform::Text* emptyTxt = nullptr;   // shown while there are none
  platform::SceneObject* modeSelectionPanel = nullptr;
  glm::vec3 largestBus{2.5f, 3.2f, 12.0f};

  void PlayMyLevel(std::size_t row);
  void BackBtnMyLevels();

  void onEnable() override;

 private:
  std::vector<Entry> shown_;
};
