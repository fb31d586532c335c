#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Script.h"

namespace platform {

class EventLog;
class SceneObject;

// Plays a scenario script against the running game, between frames: it
// taps and holds buttons through the same pointer path a finger takes, feeds
// the stick and pedals, waits, and checks expectations.
class ScriptRunner {
 public:
  using AutopilotSwitch = std::function<void(bool)>;
  // What the level editor's commands ask of the game: to make an edit given
  // as its words ("add", "route", "-200", "-300"), "" when made or else why
  // not; and the problems of the level being edited.
  struct LevelEditing {
    std::function<std::string(const std::vector<std::string>&)> edit;
    std::function<std::vector<std::string>()> problems;
  };

  ScriptRunner(Script script, EventLog& log, AutopilotSwitch autopilot, LevelEditing editing = {});

  // Runs the commands due before the next frame; false once all have run.
  bool beforeFrame();
  // 0 every expectation held, 1 one failed, 2 the script is wrong.
  int exitCode() const { return broken_ ? 2 : failures_ > 0 ? 1 : 0; }

 private:
  // The commands' runs in the script language's table drive the runner.
  friend class ScriptLanguage;

  bool waiting();
  bool waitFrames(int frames);  // always false: the next command waits
  // Waits `seconds` of real time, runs `letGo`, then lets frames pass; a hold of 0
  // lets go at once. Always false.
  bool holdFor(double seconds, std::function<void()> letGo);
  void fail(const ScriptCommand& command, const std::string& why);
  void scriptError(const ScriptCommand& command, const std::string& why);
  // The one object a script name means: a name or a Parent/Child path.
  // None named so is a script error, unless it need not exist yet.
  SceneObject* resolve(const ScriptCommand& command, const std::string& name, bool mustExist = true);
  bool pointAt(const ScriptCommand& command, const std::string& name, glm::vec2& windowPoint);
  std::string prefsJson() const;

  static constexpr int kTapPointer = 899;

  Script script_;
  EventLog& log_;
  AutopilotSwitch autopilot_;
  LevelEditing editing_;
  std::size_t next_ = 0;
  int failures_ = 0;
  bool broken_ = false;

  enum class Wait { None, Frames, Seconds, Object, Release, Hold };
  Wait wait_ = Wait::None;
  int framesLeft_ = 0;
  double until_ = 0.0;
  std::string waitName_;
  // The object waited for, looked up again only once the tree has changed:
  // a lookup reads every object's name, each frame of a long wait.
  SceneObject* waitFound_ = nullptr;
  std::optional<std::uint64_t> waitFoundIn_;
  bool waitActive_ = false;
  const ScriptCommand* waitCommand_ = nullptr;
  glm::vec2 releaseAt_{0.0f};
  std::function<void()> letGo_;  // ends a Hold: the key or button goes up

  std::map<std::string, std::pair<int, glm::vec2>> held_;  // press NAME -> finger and where
  int nextPointer_ = 900;
};

}  // namespace platform
