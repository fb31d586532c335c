/*
 * Plays at random as a small state machine: beforeFrame feeds the next step of the current input,
 * the frame runs, and afterFrame looks at the outcome. An input spans several frames; its last
 * action sets `finishing_`, upon which afterFrame returns to Idle, draws a pause of 0 to 20 frames
 * and runs the checks. The two calls must therefore alternate, one pair around each frame. All
 * draws come from one seeded generator, so adding or reordering a draw changes what a given seed
 * plays.
 */
#include "platform/app/Monkey.h"

#include <fmt/format.h>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/app/EventLog.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {
constexpr int kTapPointer = 800;
constexpr int kDragPointer = 801;
constexpr int kDragFrames = 10;
// Opening tweens and a frame or two of hand-over between panels.
constexpr double kPanelGrace = 0.5;

// The rectangle is x, y, width, height in canvas units: (10, 20, 100, 40) has its centre at (60,
// 40).
glm::vec2 centre(const Button& button) {
  const glm::vec4 r = button.canvasRect();
  return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
}

// An object counts as within itself.
bool isWithin(const SceneObject* object, const SceneObject& ancestor) {
  for (const SceneObject* p = object; p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

template <class Visit>
void forEachLiveObject(Visit visit) {
  for (Scene* scene : {&Engine::get().persistentScene(), &Engine::get().activeScene()}) {
    for (const auto& o : scene->objects()) {
      if (o->activeInHierarchy() && !o->destroyPending()) visit(*o);
    }
  }
}

// Inactive children are skipped with all that is below them.
void shownButtonsBelow(const SceneObject& object, std::vector<Button*>& out) {
  for (Button* b : object.getAll<Button>()) {
    if (b->isActiveAndEnabled() && b->interactable) out.push_back(b);
  }
  for (const Transform* child : object.transform().children()) {
    if (child->object().activeInHierarchy()) shownButtonsBelow(child->object(), out);
  }
}
}  // namespace

Monkey::Monkey(long inputs, unsigned seed, Rules rules, EventLog& log)
    : inputsLeft_(inputs), random_(seed), rules_(std::move(rules)), log_(log) {}

bool Monkey::beforeFrame() {
  switch (step_) {
    case Step::Idle:
      if (framesLeft_ > 0) {
        --framesLeft_;
        return true;
      }
      // The end is told only from Idle with the pause used up, so the last input has been finished
      // and checked by then.
      if (inputsLeft_ == 0) return false;
      nextInput();
      return true;
    // afterFrame has moved a pressed tap on to TapUp before the next call, so nothing is due here.
    case Step::TapDown: break;
    case Step::TapUp:
      Input::pointerUp(kTapPointer, at_);
      finishing_ = true;
      break;
    case Step::Drag: {
      // nextInput pressed at the start a frame earlier and set the count to 10. The nine moves
      // cover t = 0.1 to 0.9, and the tenth call releases at the end point.
      const float t = 1.0f - static_cast<float>(--dragFrames_) / kDragFrames;
      if (dragFrames_ > 0) {
        Input::pointerMove(kDragPointer, at_ + (dragTo_ - at_) * t);
      } else {
        Input::pointerUp(kDragPointer, dragTo_);
        finishing_ = true;
      }
      break;
    }
    case Step::Hold:
      // `framesLeft_` serves both as the hold's length here and as the pause in Idle. A hold of 30
      // is cleared on the 30th call after the one that set it, so 30 frames see it.
      if (--framesLeft_ <= 0) {
        ScriptedInput::clear();
        finishing_ = true;
      }
      break;
    case Step::Key:
      Input::setKey(static_cast<Key>(key_), false);
      finishing_ = true;
      break;
  }
  return true;
}

void Monkey::nextInput() {
  --inputsLeft_;
  ++given_;
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const glm::vec2 window = Input::windowSize();
  const auto anywhere = [&] {
    return glm::vec2{(unit(random_) * 0.5f + 0.5f) * window.x, (unit(random_) * 0.5f + 0.5f) * window.y};
  };
  // Out of 100: 55 taps, 10 drags, 10 stick holds, 10 drive holds and 15 keys. The bounds below
  // are running totals, so changing one share shifts its neighbour's.
  const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
  if (kind < 55) {
    tap();
  } else if (kind < 65) {
    at_ = anywhere();
    dragTo_ = anywhere();
    dragFrames_ = kDragFrames;
    Input::pointerDown(kDragPointer, at_);
    step_ = Step::Drag;
    input_ = fmt::format("drag {:.0f},{:.0f} to {:.0f},{:.0f}", at_.x, at_.y, dragTo_.x, dragTo_.y);
  } else if (kind < 85) {
    framesLeft_ = std::uniform_int_distribution<int>(30, 150)(random_);
    if (kind < 75) {
      const float x = unit(random_), y = unit(random_);
      ScriptedInput::setStick(x, y);
      input_ = fmt::format("stick {:.2f} {:.2f} for {} frames", x, y, framesLeft_);
    } else {
      // Throttle and steer run from -1 to 1, while the brake is mapped to 0 to 1.
      const float throttle = unit(random_), steer = unit(random_), brake = unit(random_) * 0.5f + 0.5f;
      ScriptedInput::setDrive(throttle, steer, brake);
      input_ = fmt::format("drive {:.2f} {:.2f} {:.2f} for {} frames", throttle, steer, brake, framesLeft_);
    }
    step_ = Step::Hold;
  } else {
    key_ = std::uniform_int_distribution<int>(0, static_cast<int>(Key::Count) - 1)(random_);
    Input::setKey(static_cast<Key>(key_), true);
    step_ = Step::Key;
    input_ = fmt::format("key {}", key_);
  }
}

void Monkey::tap() {
  const std::vector<Button*> buttons = tappableButtons();
  if (buttons.empty()) {
    // Nothing to tap: the finger lands anywhere, as a player's would.
    at_ = {std::uniform_real_distribution<float>(0.0f, Input::windowSize().x)(random_),
           std::uniform_real_distribution<float>(0.0f, Input::windowSize().y)(random_)};
    // Cleared so that afterFrame does not credit this tap to the button of an earlier one.
    tapped_ = Ref<Button>();
    input_ = fmt::format("tap {:.0f},{:.0f}", at_.x, at_.y);
  } else {
    // Buttons tapped less often are likelier, so the run reaches past the
    // first panels instead of circling the ones it knows.
    std::vector<double> weights;
    // A button never tapped weighs 1 and one tapped three times 1/4, so the first is four times as
    // likely. Counts go by path, so they outlast the button objects when a scene is loaded again.
    for (const Button* b : buttons) weights.push_back(1.0 / (1.0 + tapsOn_[b->object().path()]));
    Button* chosen = buttons[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random_)];
    ++tapsOn_[chosen->object().path()];
    tapped_ = Ref<Button>(chosen);
    // Pointer input is in window coordinates. The point is kept in `at_`, and TapUp releases there
    // even if the button has moved meanwhile.
    at_ = Engine::get().service<Canvas>().toWindow(centre(*chosen));
    input_ = "tap " + chosen->object().path();
  }
  ++taps_;
  Input::pointerDown(kTapPointer, at_);
  step_ = Step::TapDown;
}

void Monkey::afterFrame() {
  const std::string& scene = Engine::get().activeScene().name();
  if (std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) scenes_.push_back(scene);
  if (step_ == Step::TapDown) {
    // A tap lands when its button took the press.
    if (tapped_ && tapped_->pressed()) ++tapsLanded_;
    // The press has had its frame; the release goes into the next one, and the checks wait until
    // after that.
    step_ = Step::TapUp;
    return;
  }
  if (!finishing_) return;
  finishing_ = false;
  step_ = Step::Idle;
  framesLeft_ = std::uniform_int_distribution<int>(0, 20)(random_);
  check();
}

// Lets go of held stick and pedals and loads the scene anew. The inputs left, the tallies and the
// generator's state carry on, so the run still gives its full number of inputs.
void Monkey::restart(const std::string& firstScene) {
  ScriptedInput::clear();
  Application::reset();
  Engine::get().loadScene(firstScene);
}

// Reports a broken rule when it first appears, not at each check. A rule broken at checks 1 and 2,
// whole at 3 and broken at 4 is reported at 1 and 4, because `brokenNow_` is replaced by the
// current set each time.
void Monkey::check() {
  std::set<std::string> now;
  if (rules_.broken) {
    for (const std::string& what : rules_.broken()) {
      if (!brokenNow_.count(what)) report(what);
      now.insert(what);
    }
  }
  brokenNow_ = std::move(now);
  checkPanels();
}

void Monkey::checkPanels() {
  const double now = Time::unscaledTime();
  std::set<std::string> shown;
  forEachLiveObject([&](const SceneObject& panel) {
    const auto rule = rules_.panels.find(panel.name());
    if (rule == rules_.panels.end()) return;
    shown.insert(panel.name());
    std::vector<Button*> buttons;
    shownButtonsBelow(panel, buttons);
    // A way out is a button of its own a finger reaches, or one covered by
    // another panel, which then answers for the screen.
    const bool wayOut = std::any_of(buttons.begin(), buttons.end(), [&](const Button* b) {
      if (reachable(*b)) return true;
      const UiElement* top = Engine::get().service<Canvas>().hit(centre(*b));
      // A cover that belongs to no listed panel, or to this very panel, does not excuse it.
      const SceneObject* cover = top ? panelOf(top->object()) : nullptr;
      return cover && cover != &panel;
    });
    if (wayOut) {
      stuckSince_.erase(panel.name());
      stuckReported_.erase(panel.name());
      return;
    }
    // emplace leaves an existing entry alone, so this is the time the panel was first seen stuck,
    // not the time of this check.
    const double since = stuckSince_.emplace(panel.name(), now).first->second;
    // A panel allowed 3 s is reported once more than 3.5 s have passed. The insert succeeds only
    // the first time, which makes it one report for each stuck spell.
    if (now - since > rule->second + kPanelGrace && stuckReported_.insert(panel.name()).second) {
      report(fmt::format("{} has been shown for {:.1f} s with no way out (it may stay {:.1f} s)", panel.name(),
                         now - since, rule->second));
    }
  });
  // Panels no longer shown lose their start time and their report mark, so a later showing is
  // timed from zero.
  for (auto it = stuckSince_.begin(); it != stuckSince_.end();) {
    if (shown.count(it->first)) {
      ++it;
    } else {
      stuckReported_.erase(it->first);
      it = stuckSince_.erase(it);
    }
  }
}

void Monkey::report(const std::string& what) {
  ++failures_;
  log_.failure(
      fmt::format("monkey: after input {} ({}) in {}: {}", given_, input_, Engine::get().activeScene().name(), what));
}

std::vector<Button*> Monkey::tappableButtons() const {
  std::vector<Button*> found;
  forEachLiveObject([&](const SceneObject& o) {
    for (Button* b : o.getAll<Button>()) {
      if (b->isActiveAndEnabled() && b->interactable && reachable(*b)) found.push_back(b);
    }
  });
  return found;
}

// The topmost element under the finger must be the button's object or something below it, such as
// a label; anything else there covers the button.
bool Monkey::reachable(const Button& button) const {
  const UiElement* top = Engine::get().service<Canvas>().fingerHit(centre(button));
  return top && isWithin(&top->object(), button.object());
}

// Finds the nearest active panel named in the rules, starting with the object itself; null when
// there is none.
const SceneObject* Monkey::panelOf(const SceneObject& object) const {
  for (const SceneObject* p = &object; p; p = p->parent()) {
    if (rules_.panels.count(p->name()) && p->activeInHierarchy()) return p;
  }
  return nullptr;
}

std::string Monkey::summary() const {
  nlohmann::ordered_json counts;
  counts["inputs"] = given_;
  counts["taps"] = taps_;
  counts["taps_landed"] = tapsLanded_;
  counts["scenes"] = scenes_;
  counts["failures"] = failures_;
  nlohmann::ordered_json line;
  line["monkey"] = counts;
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
