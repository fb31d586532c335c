#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;

// Named bool and float parameters and a small state machine over them, posing
// child objects procedurally. Poses are relative to the rest pose the parts
// have the first time the animator runs, and blend smoothly between states.
// Which parameters drive the poses is the game's to say, once at start
// (`setParameters`); any other parameter is only kept, for the game to read.
//
// Figure kind (parts "Body", "Head", "ArmL", "ArmR", "LegL", "LegR", found
// anywhere below the object): state "Sit" while the bool `sit` holds (legs
// bent 90 degrees forward about their local X, the figure lowered by
// sitDrop); otherwise "Walk" while the bool `walk` holds or the float `speed`
// is above 0, and "Idle" (standing, breathing) else. Arms and legs swing
// about their local X only while `speed` is above 0, at a rate that follows it.
//
// Barrier kind: state "Open" while the bool `open` holds, the child "Arm"
// turning about its local Z up to 80 degrees, and "Closed" as it turns back.
class Animator : public Behaviour {
 public:
  enum class Kind { Figure, Barrier };
  // The names of the parameters the poses follow.
  struct Parameters {
    std::string sit;
    std::string walk;
    std::string speed;  // also written by a PathMover as it moves
    std::string open;
  };
  static void setParameters(Parameters names);
  static const Parameters& parameters();

  Kind kind = Kind::Figure;
  float sitDrop = 0.4f;  // how far the figure sinks onto a seat

  void setBool(const std::string& name, bool value) { bools_[name] = value; }
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float value) { floats_[name] = value; }
  float getFloat(const std::string& name) const;
  std::string state() const { return state_; }

  void update() override;

 private:
  struct Part {
    std::string name;
    Ref<SceneObject> object;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool underBody = false;  // rides with Body already, so takes no offset of its own
    float legSwing = 0.0f;   // -1, 0 or 1: how the leg swing turns it (legs)
    float armSwing = 0.0f;   // the same for the arm swing (arms)
  };
  void findParts();
  Part* part(const std::string& name);
  void poseFigure(float dt);
  void poseBarrier(float dt);

  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::string state_ = "Idle";
  float phase_ = 0.0f;       // walk cycle, radians
  float breath_ = 0.0f;      // idle breathing, radians
  float walkWeight_ = 0.0f;  // blend weights 0..1 of the swinging walk and of the seat
  float sitWeight_ = 0.0f;
  float idleWeight_ = 0.0f;
  float armAngle_ = 0.0f;  // barrier arm, degrees
  bool partsFound_ = false;
  std::vector<Part> parts_;
};

}  // namespace platform
