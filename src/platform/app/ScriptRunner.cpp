#include "platform/app/ScriptRunner.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/app/EventLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
constexpr int kTapPointer = 899;
constexpr double kDefaultWaitTimeout = 60.0;

bool compare(double a, const std::string& op, double b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  return a >= b;
}

bool pathMatches(const SceneObject& o, const std::string& name) {
  if (name.find('/') == std::string::npos) return o.name() == name;
  const std::string path = o.path();
  return path == name || (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                          path[path.size() - name.size() - 1] == '/');
}
}  // namespace

ScriptRunner::ScriptRunner(Script script, EventLog& log, AutopilotSwitch autopilot)
    : script_(std::move(script)), log_(log), autopilot_(std::move(autopilot)) {}

bool ScriptRunner::beforeFrame() {
  if (broken_) return false;
  if (waiting()) return true;
  while (next_ < script_.commands.size()) {
    const ScriptCommand& command = script_.commands[next_++];
    if (!execute(command)) return !broken_;
  }
  return false;
}

bool ScriptRunner::waiting() {
  switch (wait_) {
    case Wait::None:
      return false;
    case Wait::Frames:
      if (--framesLeft_ > 0) return true;
      break;
    case Wait::Seconds:
      if (Time::unscaledTime() + 1e-9 < until_) return true;
      break;
    case Wait::Release:
      // The press went in last frame; lift the finger and let the click run.
      Input::pointerUp(kTapPointer, releaseAt_);
      wait_ = Wait::Frames;
      framesLeft_ = 1;
      return true;
    case Wait::Object: {
      // What is waited for may not have been made yet.
      SceneObject* o = resolve(*waitCommand_, waitName_, false);
      if (broken_) return false;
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
  for (Scene* scene : {&Engine::get().persistentScene(), &Engine::get().activeScene()}) {
    for (const auto& o : scene->objects()) {
      if (!o->destroyPending() && pathMatches(*o, name)) matches.push_back(o.get());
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
  UiElement* top = canvas.hit(centre);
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

bool ScriptRunner::execute(const ScriptCommand& c) {
  const auto& a = c.args;
  auto number = [&](std::size_t i) { return std::stod(a.at(i)); };
  if (c.name == "prefs-int") {
    PreferenceStore::setInt(a[0], static_cast<int>(number(1)));
  } else if (c.name == "prefs-string") {
    PreferenceStore::setString(a[0], a[1]);
  } else if (c.name == "load") {
    if (!Engine::get().hasScene(a[0])) {
      scriptError(c, "no scene is named '" + a[0] + "'");
      return false;
    }
    Engine::get().loadScene(a[0]);
    wait_ = Wait::Frames;
    framesLeft_ = 1;
    return false;
  } else if (c.name == "frames") {
    const long n = std::stol(a[0]);
    if (n == 0) return true;
    wait_ = Wait::Frames;
    framesLeft_ = n;
    return false;
  } else if (c.name == "wait") {
    wait_ = Wait::Seconds;
    until_ = Time::unscaledTime() + number(0);
    return false;
  } else if (c.name == "wait-until") {
    wait_ = Wait::Object;
    waitName_ = a[0];
    waitActive_ = a[1] == "active";
    until_ = Time::unscaledTime() + (a.size() > 2 ? number(2) : kDefaultWaitTimeout);
    waitCommand_ = &c;
    return !waiting();
  } else if (c.name == "tap") {
    glm::vec2 at;
    if (!pointAt(c, a[0], at)) return !broken_;
    Input::pointerDown(kTapPointer, at);
    releaseAt_ = at;
    wait_ = Wait::Release;
    return false;
  } else if (c.name == "press") {
    glm::vec2 at;
    if (!pointAt(c, a[0], at)) return !broken_;
    held_[a[0]] = {nextPointer_, at};
    Input::pointerDown(nextPointer_++, at);
    wait_ = Wait::Frames;
    framesLeft_ = 1;
    return false;
  } else if (c.name == "release") {
    auto it = held_.find(a[0]);
    if (it == held_.end()) {
      scriptError(c, a[0] + " was not pressed");
      return false;
    }
    Input::pointerUp(it->second.first, it->second.second);
    held_.erase(it);
    wait_ = Wait::Frames;
    framesLeft_ = 1;
    return false;
  } else if (c.name == "stick") {
    ScriptedInput::setStick(static_cast<float>(number(0)), static_cast<float>(number(1)));
  } else if (c.name == "drive") {
    ScriptedInput::setDrive(static_cast<float>(number(0)), static_cast<float>(number(1)),
                            a.size() > 2 ? static_cast<float>(number(2)) : 0.0f);
  } else if (c.name == "autopilot") {
    if (!autopilot_) {
      scriptError(c, "this build has no autopilot");
      return false;
    }
    autopilot_(a[0] == "on");
  } else if (c.name == "expect-active") {
    SceneObject* o = resolve(c, a[0]);
    if (!o) return false;
    const bool want = a[1] == "true";
    if (o->activeInHierarchy() != want) fail(c, a[0] + (want ? " is not active" : " is active"));
  } else if (c.name == "expect-int") {
    const int got = PreferenceStore::getInt(a[0], 0);
    if (!compare(got, a[1], number(2))) fail(c, a[0] + " is " + std::to_string(got) + ", expected " + a[1] + " " + a[2]);
  } else if (c.name == "expect-string") {
    const std::string got = PreferenceStore::getString(a[0], "");
    if (got != a[1]) fail(c, a[0] + " is \"" + got + "\", expected \"" + a[1] + "\"");
  } else if (c.name == "expect-text") {
    SceneObject* o = resolve(c, a[0]);
    if (!o) return false;
    auto* text = o->get<Text>();
    if (!text) {
      scriptError(c, "'" + a[0] + "' has no text");
      return false;
    }
    if (text->text != a[1]) fail(c, a[0] + " shows \"" + text->text + "\", expected \"" + a[1] + "\"");
  } else if (c.name == "expect-log") {
    if (!log_.logged(a[0])) fail(c, "\"" + a[0] + "\" was not logged");
  } else if (c.name == "expect-log-count") {
    const long got = log_.count(a[0]);
    if (got != std::stol(a[1])) fail(c, "\"" + a[0] + "\" was logged " + std::to_string(got) + " times, expected " + a[1]);
  } else if (c.name == "expect-scene") {
    const std::string& now = Engine::get().activeScene().name();
    if (now != a[0]) fail(c, "the scene is \"" + now + "\", expected \"" + a[0] + "\"");
  } else if (c.name == "expect-timescale") {
    if (std::abs(Time::scale() - number(0)) > 1e-7) {
      fail(c, "the time scale is " + std::to_string(Time::scale()) + ", expected " + a[0]);
    }
  } else if (c.name == "print-prefs") {
    log_.print("prefs", prefsJson());
  }
  return true;
}

std::string ScriptRunner::prefsJson() const {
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
