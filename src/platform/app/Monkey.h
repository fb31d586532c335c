#pragma once
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace platform {

class Button;
class EventLog;
class SceneObject;

// Random play for --monkey N: taps on the buttons a player could tap now,
// drags, held stick and pedals, and keys, fed through the same input paths
// as a player's, one input at a time between frames. After every input it
// checks the game's rules and that every shown panel offers a way out.
class Monkey {
 public:
  struct Rules {
    // Descriptions of the game's invariants broken right now.
    std::function<std::vector<std::string>()> broken;
    // Panels by object name, with the seconds each may stay shown without a
    // tappable button of its own (a splash or an advert closes by itself).
    std::map<std::string, double> panels;
  };

  Monkey(long inputs, unsigned seed, Rules rules, EventLog& log);

  // Gives the next frame its input; false once every input has been given.
  bool beforeFrame();
  // After the frame: checks, when the input just given is complete.
  void afterFrame();
  // The player quit: the run starts again from the first scene.
  void restart(const std::string& firstScene);

  int failures() const { return failures_; }
  // {"monkey": {"inputs": N, "taps": N, "taps_landed": N, "scenes": [...], "failures": N}}
  std::string summary() const;

 private:
  enum class Step { Idle, TapDown, TapUp, Drag, Hold, Key };

  void nextInput();
  void tap();
  void check();
  void checkPanels();
  void report(const std::string& what);
  std::vector<Button*> tappableButtons() const;
  bool reachable(const Button& button) const;
  const SceneObject* panelOf(const SceneObject& object) const;

  long inputsLeft_;
  long given_ = 0;
  long taps_ = 0;
  long tapsLanded_ = 0;
  int failures_ = 0;
  std::mt19937 random_;
  Rules rules_;
  EventLog& log_;
  std::vector<std::string> scenes_;
  std::map<std::string, long> tapsOn_;  // button path -> taps so far

  Step step_ = Step::Idle;
  int framesLeft_ = 0;
  Ref<Button> tapped_;
  glm::vec2 at_{0.0f};
  glm::vec2 dragTo_{0.0f};
  int dragFrames_ = 0;
  int key_ = 0;
  std::string input_;  // what the last input was, for failure lines

  bool finishing_ = false;  // the input's last action went into this frame

  std::set<std::string> brokenNow_;           // game rules reported, still broken
  std::map<std::string, double> stuckSince_;  // panel -> when it was first seen without a way out
  std::set<std::string> stuckReported_;
};

}  // namespace platform
