#include "platform/app/ScriptRunner.h"

#include <nlohmann/json.hpp>

#include "platform/app/EventLog.h"
#include "platform/app/ScriptLanguage.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {
// `isPath`: the name holds a '/', found once per lookup rather than per object.
bool pathMatches(const SceneObject& o, const std::string& name, bool isPath) {
  if (!isPath) return o.name() == name;
  const std::string path = o.path();
  // A path may leave out leading parents but must start at a whole name: Menu/Play matches
  // Root/Menu/Play, not Root/SubMenu/Play, where the character before the match is 'b'. The size
  // test comes first because the unsigned subtractions would wrap.
  return path == name ||
         (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
          path[path.size() - name.size() - 1] == '/');
}
}  // namespace

ScriptRunner::ScriptRunner(Script script, EventLog& log, AutopilotSwitch autopilot, LevelEditing editing)
    : script_(std::move(script)), log_(log), autopilot_(std::move(autopilot)), editing_(std::move(editing)) {}

bool ScriptRunner::beforeFrame() {
  if (broken_) return false;
  if (waiting()) return true;
  while (next_ < script_.commands.size()) {
    // Moved past before it runs, so a command that starts a wait is not run again when the wait
    // ends.
    const ScriptCommand& command = script_.commands[next_++];
    // A last command that waits still gives true here; false comes from the later call that finds
    // the wait over and no commands left.
    if (!command.entry->run(*this, command)) return !broken_;
  }
  return false;
}

bool ScriptRunner::waiting() {
  switch (wait_) {
    case Wait::None: return false;
    case Wait::Frames:
      // Counted down before the test: with 3, two calls return true and the third goes on, so
      // three frames pass between the commands.
      if (--framesLeft_ > 0) return true;
      break;
    case Wait::Seconds:
      // The tiny slack keeps rounding in the summed time from costing one more frame.
      if (Time::unscaledTime() + 1e-9 < until_) return true;
      break;
    case Wait::Release:
      // The press went in last frame; lift the finger and let the click run.
      Input::pointerUp(kTapPointer, releaseAt_);
      wait_ = Wait::Frames;
      framesLeft_ = 1;
      return true;
    case Wait::Hold:
      if (Time::unscaledTime() + 1e-9 < until_) return true;
      // One frame sees the key go up and runs what it clicks; the next
      // finds the focus on whatever that opened.
      letGo_();
      wait_ = Wait::Frames;
      framesLeft_ = 2;
      return true;
    case Wait::Object: {
      // What is waited for may not have been made yet.
      if (waitFoundIn_ != SceneObject::treeVersion()) {
        // An empty `waitFoundIn_` equals no version, so it forces a lookup. A missing name is no
        // error here, but an ambiguous one still is.
        waitFound_ = resolve(*waitCommand_, waitName_, false);
        waitFoundIn_ = SceneObject::treeVersion();
      }
      SceneObject* o = waitFound_;
      if (broken_) return false;
      // The object must exist even when inactive is awaited; a missing one keeps the wait going.
      // Testing this before the clock lets a change seen on the last frame count.
      if (o && o->activeInHierarchy() == waitActive_) break;
      if (Time::unscaledTime() < until_) return true;
      fail(*waitCommand_, waitName_ + " did not become " + (waitActive_ ? "active" : "inactive") + " in time");
      break;
    }
  }
  wait_ = Wait::None;
  return false;
}

void ScriptRunner::fail(const ScriptCommand& command, const std::string& why) {
  ++failures_;
  log_.failure(script_.fileName + ":" + std::to_string(command.line) + ": " + command.name + ": " + why);
}

void ScriptRunner::scriptError(const ScriptCommand& command, const std::string& why) {
  broken_ = true;
  log_.failure(script_.fileName + ":" + std::to_string(command.line) + ": " + command.name + ": " + why);
}

SceneObject* ScriptRunner::resolve(const ScriptCommand& command, const std::string& name, bool mustExist) {
  std::vector<SceneObject*> matches;
  const bool isPath = name.find('/') != std::string::npos;
  for (Scene* scene : {&Engine::get().persistentScene(), &Engine::get().activeScene()}) {
    for (const auto& o : scene->objects()) {
      if (!o->destroyPending() && pathMatches(*o, name, isPath)) matches.push_back(o.get());
    }
  }
  if (matches.size() == 1) return matches[0];
  if (matches.empty()) {
    if (mustExist) scriptError(command, "no object is named '" + name + "'");
    return nullptr;
  }
  // Several: the one a player can see, if only one of them is active.
  SceneObject* active = nullptr;
  int activeCount = 0;
  for (SceneObject* o : matches) {
    if (o->activeInHierarchy()) {
      active = o;
      ++activeCount;
    }
  }
  // With none or several active the name stays ambiguous, even for a caller that accepts a missing
  // object.
  if (activeCount == 1) return active;
  std::string list;
  for (SceneObject* o : matches) list += (list.empty() ? "" : ", ") + o->path();
  scriptError(command, "'" + name + "' is ambiguous; say which: " + list);
  return nullptr;
}

bool ScriptRunner::pointAt(const ScriptCommand& command, const std::string& name, glm::vec2& windowPoint) {
  SceneObject* o = resolve(command, name);
  if (!o) return false;
  auto* button = o->get<Button>();
  if (!button) {
    scriptError(command, "'" + name + "' is not a button");
    return false;
  }
  if (!button->isActiveAndEnabled()) {
    fail(command, name + " is not shown");
    return false;
  }
  if (!button->interactable) {
    fail(command, name + " is not interactable");
    return false;
  }
  Canvas& canvas = Engine::get().service<Canvas>();
  const glm::vec4 r = button->canvasRect();
  const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  UiElement* top = canvas.fingerHit(centre);
  bool reachable = top == button;
  for (const SceneObject* p = top ? &top->object() : nullptr; p && !reachable; p = p->parent()) {
    reachable = p == o;
  }
  if (!reachable) {
    fail(command, name + " is covered by " + (top ? top->object().path() : std::string("nothing that takes presses")));
    return false;
  }
  windowPoint = canvas.toWindow(centre);
  return true;
}

bool ScriptRunner::holdFor(double seconds, std::function<void()> letGo) {
  if (seconds <= 0.0) {
    // A tap: the release reaches the same frame as the press, as a quick
    // finger's does; the frames after it are the ones a longer hold waits.
    letGo();
    return waitFrames(3);
  }
  wait_ = Wait::Hold;
  until_ = Time::unscaledTime() + seconds;
  letGo_ = std::move(letGo);
  return false;
}

bool ScriptRunner::waitFrames(int frames) {
  wait_ = Wait::Frames;
  framesLeft_ = frames;
  return false;
}

std::string ScriptRunner::prefsJson() const {
  // Starts as an object so that an empty store prints {} and not null; the ordered type keeps the
  // keys in the store's order.
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const auto& entry : PreferenceStore::entries()) {
    if (entry.isInt) {
      all[entry.key] = entry.intValue;
    } else {
      all[entry.key] = entry.stringValue;
    }
  }
  // Stored text need not be UTF-8: invalid bytes print as U+FFFD.
  return all.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platform
