#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

// The replays of the level selection: a "Replays" tab on the card of each
// completed level with a kept run, and the list it opens — the best and the
// last run, each with its play time and date, to watch or to export (copied
// to the player's documents folder; the list says where it went).
class LevelReplays : public platform::Behaviour {
 public:
  enum Kind { kBest = 0, kLast = 1 };
  struct Row {
    platform::SceneObject* row = nullptr;  // hidden when the run is not kept
    platform::Text* timeTxt = nullptr;
    platform::Text* dateTxt = nullptr;
  };

  std::vector<platform::SceneObject*> replaysTabs;  // by level
  platform::SceneObject* replaysList = nullptr;
  platform::Text* listTitleTxt = nullptr;
  platform::Text* noneTxt = nullptr;     // neither run kept
  platform::Text* messageTxt = nullptr;  // what the last export did
  std::vector<Row> rows;                 // by Kind

  // What the list says of a kept run.
  struct Run {
    bool completed = false;
    float playTime = 0.0f;
  };
  // Where a level's run is kept (empty when none can be), what a kept file
  // holds (nothing when unreadable), the way to watch a file, and where
  // exports go.
  std::function<std::filesystem::path(int mode, int level, bool best)> keptFile;
  std::function<std::optional<Run>(const std::filesystem::path&)> readRun;
  std::function<void(const std::filesystem::path&)> watch;
  std::function<std::filesystem::path()> exportFolder;

  // The level whose list is open, -1 when closed.
  int listLevel() const { return listLevel_; }

  void OpenReplays(int level);
  void WatchReplay(int kind);
  void ExportReplay(int kind);
  void CloseReplays();

  void onEnable() override;

 private:
  std::filesystem::path fileOf(int kind) const;

  int listLevel_ = -1;
};
